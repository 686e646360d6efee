#pragma once
// A front end for host tests: answers from the test, and a record of what it was asked to show.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/host_ui.hpp"

namespace nuvra::host::test {

class TestUi : public HostUi {
  public:
    std::string choose_upgrade() override { return upgrade_choice; }
    void install_progress(const std::string& step) override {
        progress.push_back(step);
        if (on_progress) on_progress(step);
    }
    void show_connection_list(const std::vector<ConnectionRow>& rows) override {
        shown_rows = rows;
        list_shown = true;
    }
    void close_connection_list() override { list_shown = false; }
    void menu_status(const MenuState& state) override { menus.push_back(state); }
    void edit_instances(const std::vector<RememberedInstance>& current,
                        const SaveInstances& save) override {
        edited_from = current;
        if (edit_result) saved = save(*edit_result);
    }
    void show_help_topic(const std::string& title, const std::string& text) override {
        help_title = title;
        help_text = text;
    }

    std::string upgrade_choice;
    std::vector<std::string> progress;
    std::function<void(const std::string&)> on_progress;  // before each step runs
    std::vector<ConnectionRow> shown_rows;
    bool list_shown = false;
    std::vector<MenuState> menus;
    std::vector<RememberedInstance> edited_from;
    std::optional<std::vector<RememberedInstance>> edit_result;  // nullopt: cancelled
    std::optional<bool> saved;
    std::string help_title, help_text;
};

}  // namespace nuvra::host::test
