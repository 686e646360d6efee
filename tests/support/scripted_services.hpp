#pragma once
// Services for tests: message boxes answered from a script, the pointer and
// help calls recorded, posted events held until the test runs them.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "runtime/event_queue.hpp"
#include "runtime/services.hpp"
#include "runtime/window.hpp"

namespace nuvra::test {

struct MessageBoxCall {
    std::string title;
    std::string text;
    runtime::Icon icon = runtime::Icon::Information;
    runtime::Buttons buttons = runtime::Buttons::OK;
    int default_button = 1;
    int answer = 1;
};

struct HelpCall {
    long owner = 0;
    std::string file;
    int command = 0;
    long data = 0;
};

class ScriptedServices : public runtime::Services {
  public:
    using runtime::Services::MessageBox;

    // The next message boxes take these answers in turn; without one, a box
    // takes its default button.
    void answer(int button) { answers_.push_back(button); }
    bool answers_left() const { return !answers_.empty(); }

    int MessageBox(const std::string& title, const std::string& text, runtime::Icon icon,
                   runtime::Buttons buttons, int default_button) override;
    runtime::Pointer SetPointer(runtime::Pointer pointer) override;
    void Post(std::function<void()> event) override { posted.post(std::move(event)); }
    void ShowHelp(long owner, const std::string& file, int command, long data) override {
        help_calls.push_back({owner, file, command, data});
    }
    void SetMicroHelp(const std::string& text) override { micro_help.push_back(text); }
    // Runs the queued responses on the window until it closes; without one
    // left, the window's Cancel is pressed.
    void OpenResponse(runtime::Window& window) override;
    // What a person does in the next response window (types, presses).
    void respond(std::function<void(runtime::Window&)> action) {
        responses_.push_back(std::move(action));
    }
    // Notes what would be shown and runs the work at once.
    void run_blocking(const std::function<void()>& task, const std::function<void()>&,
                      const std::string& text) override {
        blocking_texts.push_back(text);
        task();
    }

    // Runs the posted events, as the front end does once the current event has ended.
    int run_posted() { return posted.run_pending(); }

    std::vector<MessageBoxCall> message_boxes;
    runtime::Pointer pointer = runtime::Pointer::Arrow;
    std::vector<runtime::Pointer> pointer_history;  // every pointer set, in order
    runtime::EventQueue posted;
    std::vector<HelpCall> help_calls;
    std::vector<std::string> micro_help;
    std::vector<std::string> response_windows;  // titles of the response windows opened
    std::vector<std::string> blocking_texts;    // one per run_blocking, in order

  private:
    std::deque<int> answers_;
    std::deque<std::function<void(runtime::Window&)>> responses_;
};

}  // namespace nuvra::test
