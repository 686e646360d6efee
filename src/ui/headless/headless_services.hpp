#pragma once
// The front end's services for a scripted run: every message box, status text
// and help call becomes one printed line; answers come from the script.
#include <ostream>

#include "runtime/event_queue.hpp"
#include "runtime/services.hpp"
#include "ui/headless/script_answers.hpp"

namespace nuvra::ui::headless {

class HeadlessServices : public runtime::Services {
  public:
    explicit HeadlessServices(std::ostream& out) : out_(out) {}

    using runtime::Services::MessageBox;
    // Returns the scripted answer when it names one of the box's buttons,
    // else the box's default button.
    int MessageBox(const std::string& title, const std::string& text, runtime::Icon icon,
                   runtime::Buttons buttons, int default_button) override;
    runtime::Pointer SetPointer(runtime::Pointer pointer) override;
    void Post(std::function<void()> event) override { posted_.post(std::move(event)); }
    void ShowHelp(long owner, const std::string& file, int command, long data) override;
    void SetMicroHelp(const std::string& text) override;
    // Fills the window from the script's next entries and presses its
    // default button, until it closes; without entries left, presses Cancel.
    void OpenResponse(runtime::Window& window) override;

    // Runs the posted events once the current script line has ended.
    int run_posted() { return posted_.run_pending(); }
    runtime::Pointer pointer() const { return pointer_; }
    ScriptAnswers& answers() { return answers_; }

    // Shows the help topic once the call is printed (the workbench's help).
    std::function<void(long owner, const std::string& file, int command, long data)> help_viewer;

  private:
    std::ostream& out_;
    runtime::EventQueue posted_;
    runtime::Pointer pointer_ = runtime::Pointer::Arrow;
    ScriptAnswers answers_;
};

}  // namespace nuvra::ui::headless
