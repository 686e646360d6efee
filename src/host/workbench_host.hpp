#pragma once
// The workbench: every operation the logon library asks of its host, and the
// host-level operations a person uses (switch, disconnect, instance set-up,
// help). Toolkit-free; a front end shows it through HostUi.
#include <string>
#include <vector>

#include "host/host_settings.hpp"
#include "host/host_ui.hpp"
#include "host/menu_state.hpp"
#include "host/remembered_instance.hpp"
#include "host/w_switch_connection.hpp"
#include "runtime/services.hpp"
#include "session/globals.hpp"
#include "session/logon_host.hpp"

namespace nuvra::host {

class WorkbenchHost : public session::LogonHost {
  public:
    WorkbenchHost(session::Globals& g, runtime::Services& services, HostUi& ui,
                  HostSettings settings = {});
    ~WorkbenchHost() override;
    WorkbenchHost(const WorkbenchHost&) = delete;
    WorkbenchHost& operator=(const WorkbenchHost&) = delete;

    // What the logon library asks of its host.
    void centre_window(runtime::Window& window) override;
    long main_window_handle() override { return kMainHandle; }
    // Where start-up found the help file; before start-up, the data
    // directory's copy, else the file in the workbench's directory.
    std::string help_file() override;
    void open_instance_setup() override;
    void set_menu_status(const std::string& status) override;
    bool connection_list_open() override { return switch_connection_.is_valid(); }
    void rebuild_connection_list() override;
    void close_connection_list() override { switch_connection_.close(); }
    // Kept under the host's scramble code, named by the chosen instance and its user.
    std::string remember_password(const std::string& password) override;
    void load_preferences(int trans_index) override;
    session::ObjectsResult install_objects(const std::string& user_id, int trans_index) override;
    std::string choose_upgrade() override;
    // Every older set of objects upgrades the same way: the version is not needed.
    session::ObjectsResult upgrade_objects(double installed_version, int trans_index) override;
    std::shared_ptr<session::u_orbil> create_advisor() override;
    long start_advisor() override { return 0; }

    // What the front ends read.
    const MenuState& menu_state() const { return menu_; }
    const w_switch_connection& connection_list() const { return switch_connection_; }

    // A person's operations.
    void open_connection_list() { switch_connection_.open(); }
    // Makes a connected slot the active one; false for any other slot.
    bool switch_connection(int trans_index);
    // Disconnects a connected slot and repairs the slot numbers, menus and
    // connection list; false when the slot is not connected.
    bool disconnect(int trans_index);
    // File > Disconnect: the active connection, else the default one. The
    // slot disconnected, 0 when neither is connected.
    int disconnect_current();
    void disconnect_all();

    // The instance set-up: the remembered list (INI file and globals) becomes
    // list, as an edit of base (by default the list the globals hold) applied
    // to the file as it is now. False, with a message, for a changed entry
    // without a name or when the INI file cannot be written.
    bool save_instances(const std::vector<RememberedInstance>& list);
    bool save_instances(const std::vector<RememberedInstance>& base,
                        const std::vector<RememberedInstance>& list);
    bool add_instance(const RememberedInstance& instance);
    bool update_instance(int position, const RememberedInstance& instance);
    bool remove_instance(int position);
    // The set-up's Test: connects with the instance as the form holds it,
    // says in a message box what it reached, and disconnects. Takes no slot
    // and writes nothing.
    void test_instance(const RememberedInstance& instance);
    // The TNS aliases the set-up offers as connect strings.
    std::vector<std::string> tns_aliases();

    // The front end's help service calls this: shows the topic `data` of
    // file, or says why it cannot.
    void show_help(long owner, const std::string& file, int command, long data);
    // The screen size in layout units, when a front end knows it.
    void set_screen_units(int width, int height);

    static constexpr long kMainHandle = 1;

  private:
    std::string key_file() const { return g_.g_directory_name + "nuvra.key"; }

    session::Globals& g_;
    runtime::Services& services_;
    HostUi& ui_;
    HostSettings settings_;
    MenuState menu_;
    w_switch_connection switch_connection_;
};

}  // namespace nuvra::host
