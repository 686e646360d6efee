#include "ui/headless/headless_host.hpp"

#include "runtime/strings.hpp"
#include "ui/headless/output_text.hpp"

namespace nuvra::ui::headless {

void HeadlessHost::fn_move_to_center(runtime::Window& window) {
    out_ << "host fn_move_to_center " << one_line(window.title) << '\n';
    inner_.fn_move_to_center(window);
}

void HeadlessHost::f_set_menu_status(const std::string& status) {
    out_ << "menu " << status << '\n';
    inner_.f_set_menu_status(status);
}

void HeadlessHost::w_switch_connection_ue_build_instance_list() {
    out_ << "host w_switch_connection ue_build_instance_list\n";
    inner_.w_switch_connection_ue_build_instance_list();
}

void HeadlessHost::w_switch_connection_close() {
    out_ << "host w_switch_connection close\n";
    inner_.w_switch_connection_close();
}

void HeadlessHost::m_instance_clicked() {
    out_ << "host m_instance_clicked\n";
    inner_.m_instance_clicked();
}

void HeadlessHost::open_w_install(const std::string& user_id, int trans_index) {
    out_ << "host open_w_install " << one_line(user_id) << ' ' << trans_index << '\n';
    inner_.open_w_install(user_id, trans_index);
}

std::string HeadlessHost::open_w_upgrade() {
    std::string choice = inner_.open_w_upgrade();
    out_ << "host open_w_upgrade " << one_line(choice) << '\n';
    return choice;
}

int HeadlessHost::fn_upgrade_server(double installed_version, int trans_index) {
    out_ << "host fn_upgrade_server " << runtime::String(installed_version) << ' ' << trans_index
         << '\n';
    return inner_.fn_upgrade_server(installed_version, trans_index);
}

std::string HeadlessHost::fn_scramble(const std::string& text, const std::string& code) {
    out_ << "host fn_scramble\n";
    return inner_.fn_scramble(text, code);
}

void HeadlessHost::fn_get_preferences(int trans_index) {
    out_ << "host fn_get_preferences " << trans_index << '\n';
    inner_.fn_get_preferences(trans_index);
}

std::shared_ptr<session::u_orbil> HeadlessHost::create_u_orbil() {
    out_ << "host create u_orbil\n";
    return inner_.create_u_orbil();
}

long HeadlessHost::fn_orbil_startup() {
    out_ << "host fn_orbil_startup\n";
    return inner_.fn_orbil_startup();
}

}  // namespace nuvra::ui::headless
