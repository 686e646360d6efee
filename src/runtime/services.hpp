#pragma once
// What an event can ask of the front end it runs in: message boxes, the mouse
// pointer, posted events, help and the frame's status text.
#include <functional>
#include <string>

namespace nuvra::runtime {

class Window;

enum class Icon { Information, StopSign, Exclamation, Question, None };
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Pointer { Arrow, HourGlass, Beam, Cross, SizeNS, SizeWE };

const char* to_string(Icon);
const char* to_string(Buttons);
const char* to_string(Pointer);

class Services {
  public:
    virtual ~Services() = default;

    // The five-argument form; returns the number of the button pressed (from 1).
    virtual int MessageBox(const std::string& title, const std::string& text, Icon icon,
                           Buttons buttons, int default_button) = 0;
    // The two-argument form: information icon and a single OK button.
    int MessageBox(const std::string& title, const std::string& text) {
        return MessageBox(title, text, Icon::Information, Buttons::OK, 1);
    }
    // Sets the pointer and returns the one shown before.
    virtual Pointer SetPointer(Pointer pointer) = 0;
    // Queues work to run after the current event has ended, never inside it.
    virtual void Post(std::function<void()> event) = 0;
    // Opens a help file (owner window handle, file, command, data).
    virtual void ShowHelp(long owner, const std::string& file, int command, long data) = 0;
    // The frame window's status-bar text.
    virtual void SetMicroHelp(const std::string& text) = 0;
    // Shows a response window (its open event has run) and returns once it
    // has closed; a front end that cannot ask a person presses its Cancel.
    virtual void OpenResponse(Window& window) = 0;
    // Runs work that may block for long (a connect) and returns once it has
    // ended. A front end with windows keeps them painting meanwhile, shows
    // text and offers Cancel, which calls cancel on the front end's thread
    // while the work runs on another. Elsewhere the work simply runs.
    virtual void run_blocking(const std::function<void()>& task,
                              const std::function<void()>& /*cancel*/,
                              const std::string& /*text*/) {
        task();
    }
};

}  // namespace nuvra::runtime
