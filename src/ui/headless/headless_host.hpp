#pragma once
// The host as a scripted run shows it: every host operation the library calls
// is printed as one line, then carried out by the real host behind it.
#include <ostream>
#include <string>

#include "session/host_ops.hpp"

namespace nuvra::ui::headless {

class HeadlessHost : public session::HostOps {
  public:
    HeadlessHost(session::HostOps& inner, std::ostream& out) : inner_(inner), out_(out) {}

    void fn_move_to_center(runtime::Window& window) override;
    void f_set_menu_status(const std::string& status) override;
    long w_main_handle() override { return inner_.w_main_handle(); }
    bool w_switch_connection_is_valid() override { return inner_.w_switch_connection_is_valid(); }
    void w_switch_connection_ue_build_instance_list() override;
    void w_switch_connection_close() override;
    void m_instance_clicked() override;
    void open_w_install(const std::string& user_id, int trans_index) override;
    std::string open_w_upgrade() override;
    int fn_upgrade_server(double installed_version, int trans_index) override;
    // Prints only that it was called: the text is a password.
    std::string fn_scramble(const std::string& text, const std::string& code) override;
    void fn_get_preferences(int trans_index) override;
    std::shared_ptr<session::u_orbil> create_u_orbil() override;
    long fn_orbil_startup() override;

  private:
    session::HostOps& inner_;
    std::ostream& out_;
};

}  // namespace nuvra::ui::headless
