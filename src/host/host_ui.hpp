#pragma once
// What only a front end can do for the host: show its windows and ask a person.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/connection_row.hpp"
#include "host/menu_state.hpp"
#include "host/remembered_instance.hpp"

namespace nuvra::host {

class HostUi {
  public:
    virtual ~HostUi() = default;

    // w_upgrade: "UPGRADE", "INSTALL", or "" when the person chose nothing.
    virtual std::string choose_upgrade() = 0;
    // One step of w_install, as it starts.
    virtual void install_progress(const std::string& step) = 0;
    // w_switch_connection shown (or refreshed) with these rows, and closed.
    virtual void show_connection_list(const std::vector<ConnectionRow>& rows) = 0;
    virtual void close_connection_list() = 0;
    // The frame's menus and toolbar follow this state.
    virtual void menu_status(const MenuState& state) = 0;
    // A connection was switched to or taken down (a logon's new connection is
    // seen when its Connect dialog has closed).
    virtual void connections_changed() {}
    // The instance set-up: the person edits the list. Its OK offers the list
    // to save, and the set-up stays open, with every edit, while save refuses.
    using SaveInstances = std::function<bool(const std::vector<RememberedInstance>&)>;
    virtual void edit_instances(const std::vector<RememberedInstance>& current,
                                const SaveInstances& save) = 0;
    // One help topic.
    virtual void show_help_topic(const std::string& title, const std::string& text) = 0;
};

}  // namespace nuvra::host
