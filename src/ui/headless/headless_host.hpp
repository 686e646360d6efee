#pragma once
// The host as a scripted run shows it: every operation the library asks of
// its host is printed as one line, under the host's names for it, then
// carried out by the real host behind it. Questions (is the connection list
// open, the main window's handle, where the help file is) are passed on
// without a line.
#include <ostream>
#include <string>

#include "session/logon_host.hpp"

namespace nuvra::ui::headless {

class HeadlessHost : public session::LogonHost {
  public:
    HeadlessHost(session::LogonHost& inner, std::ostream& out) : inner_(inner), out_(out) {}

    void centre_window(runtime::Window& window) override;
    long main_window_handle() override { return inner_.main_window_handle(); }
    std::string help_file() override { return inner_.help_file(); }
    void open_instance_setup() override;
    void set_menu_status(const std::string& status) override;
    bool connection_list_open() override { return inner_.connection_list_open(); }
    void rebuild_connection_list() override;
    void close_connection_list() override;
    // Prints only that it was called: the text is a password.
    std::string remember_password(const std::string& password) override;
    void load_preferences(int trans_index) override;
    session::ObjectsResult install_objects(const std::string& user_id, int trans_index) override;
    std::string choose_upgrade() override;
    session::ObjectsResult upgrade_objects(double installed_version, int trans_index) override;
    std::shared_ptr<session::u_orbil> create_advisor() override;
    long start_advisor() override;

  private:
    session::LogonHost& inner_;
    std::ostream& out_;
};

}  // namespace nuvra::ui::headless
