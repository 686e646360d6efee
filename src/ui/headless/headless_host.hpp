#pragma once
// A minimal host for scripted runs: it prints one line per host operation and
// returns results that a script or a test can set. The workbench's own host
// takes its place once it exists.
#include <ostream>
#include <string>

#include "session/globals.hpp"
#include "session/host_ops.hpp"
#include "ui/headless/script_answers.hpp"

namespace nuvra::ui::headless {

class HeadlessHost : public session::HostOps {
public:
    HeadlessHost(session::Globals& g, std::ostream& out, ScriptAnswers& answers)
        : g_(g), out_(out), answers_(answers) {}

    // Results the operations give back.
    bool switch_connection_open = false;
    std::string install_result = "installed";  // "failed" makes the installation fail
    int upgrade_server_result = 1;
    long orbil_startup_result = 0;
    std::string orbil_version = "headless";

    void fn_move_to_center(runtime::Window& window) override;
    void f_set_menu_status(const std::string& status) override;
    long w_main_handle() override { return 1; }
    bool w_switch_connection_is_valid() override { return switch_connection_open; }
    void w_switch_connection_ue_build_instance_list() override;
    void w_switch_connection_close() override;
    void m_instance_clicked() override;
    void open_w_install(const std::string& user_id) override;
    std::string open_w_upgrade() override;
    int fn_upgrade_server(double installed_version, int trans_index) override;
    std::string fn_scramble(const std::string& text, const std::string& code) override;
    void fn_get_preferences(int trans_index) override;
    std::shared_ptr<session::u_orbil> create_u_orbil() override;
    long fn_orbil_startup() override;

private:
    session::Globals& g_;
    std::ostream& out_;
    ScriptAnswers& answers_;
};

}  // namespace nuvra::ui::headless
