#pragma once
// The host's windows in a scripted run: each is printed as lines, and what a
// person would choose in them comes from the script.
#include <ostream>

#include "host/host_ui.hpp"
#include "ui/headless/script_answers.hpp"

namespace nuvra::ui::headless {

class HeadlessHostUi : public host::HostUi {
  public:
    HeadlessHostUi(std::ostream& out, ScriptAnswers& answers) : out_(out), answers_(answers) {}

    // The next `choose` line of the script, or no choice.
    std::string choose_upgrade() override;
    void install_progress(const std::string& step) override;
    void show_connection_list(const std::vector<host::ConnectionRow>& rows) override;
    void close_connection_list() override;
    // The library's menu calls are printed by the host already.
    void menu_status(const host::MenuState&) override {}
    // The instance set-up takes no input in a script: it is cancelled.
    void edit_instances(const std::vector<host::RememberedInstance>& current,
                        const SaveInstances& save) override;
    void show_help_topic(const std::string& title, const std::string& text) override;

  private:
    std::ostream& out_;
    ScriptAnswers& answers_;
};

}  // namespace nuvra::ui::headless
