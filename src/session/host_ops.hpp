#pragma once
// The host operations the logon library calls. The workbench implements them;
// tests use the recording host.
#include <memory>
#include <string>

#include "runtime/window.hpp"
#include "session/u_orbil.hpp"

namespace nuvra::session {

class HostOps {
  public:
    virtual ~HostOps() = default;

    virtual void fn_move_to_center(runtime::Window& window) = 0;
    // w_main.f_set_menu_status: "disconnected", "connected", "showbatch", "hidebatch".
    virtual void f_set_menu_status(const std::string& status) = 0;
    // Handle(w_main): the main frame's window handle.
    virtual long w_main_handle() = 0;

    // w_switch_connection: the host's list of open connections.
    virtual bool w_switch_connection_is_valid() = 0;
    virtual void w_switch_connection_ue_build_instance_list() = 0;
    virtual void w_switch_connection_close() = 0;

    // The clicked event of g_menu.m_file.m_instance: the instance set-up.
    virtual void m_instance_clicked() = 0;

    // Opens w_install with the user id; it installs through the connection of
    // slot trans_index and leaves "failed" in message.StringParm on failure.
    virtual void open_w_install(const std::string& user_id, int trans_index) = 0;
    // Opens w_upgrade; returns what it leaves in the logon window's i_option.
    virtual std::string open_w_upgrade() = 0;
    virtual int fn_upgrade_server(double installed_version, int trans_index) = 0;

    virtual std::string fn_scramble(const std::string& text, const std::string& code) = 0;
    virtual void fn_get_preferences(int trans_index) = 0;

    // CREATE u_orbil, and the service's start.
    virtual std::shared_ptr<u_orbil> create_u_orbil() = 0;
    virtual long fn_orbil_startup() = 0;
};

}  // namespace nuvra::session
