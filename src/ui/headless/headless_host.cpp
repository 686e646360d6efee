#include "ui/headless/headless_host.hpp"

#include "runtime/strings.hpp"
#include "ui/headless/output_text.hpp"

namespace nuvra::ui::headless {

// The printed names are the host's own (fn_move_to_center, w_install, ...):
// scripts and their readers know them.

void HeadlessHost::centre_window(runtime::Window& window) {
    out_ << "host fn_move_to_center " << one_line(window.title) << '\n';
    inner_.centre_window(window);
}

void HeadlessHost::set_menu_status(const std::string& status) {
    out_ << "menu " << status << '\n';
    inner_.set_menu_status(status);
}

void HeadlessHost::rebuild_connection_list() {
    out_ << "host w_switch_connection ue_build_instance_list\n";
    inner_.rebuild_connection_list();
}

void HeadlessHost::close_connection_list() {
    out_ << "host w_switch_connection close\n";
    inner_.close_connection_list();
}

void HeadlessHost::open_instance_setup() {
    out_ << "host m_instance_clicked\n";
    inner_.open_instance_setup();
}

session::ObjectsResult HeadlessHost::install_objects(const std::string& user_id, int trans_index) {
    out_ << "host open_w_install " << one_line(user_id) << ' ' << trans_index << '\n';
    return inner_.install_objects(user_id, trans_index);
}

std::string HeadlessHost::choose_upgrade() {
    std::string choice = inner_.choose_upgrade();
    out_ << "host open_w_upgrade " << one_line(choice) << '\n';
    return choice;
}

session::ObjectsResult HeadlessHost::upgrade_objects(double installed_version, int trans_index) {
    out_ << "host fn_upgrade_server " << runtime::String(installed_version) << ' ' << trans_index
         << '\n';
    return inner_.upgrade_objects(installed_version, trans_index);
}

std::string HeadlessHost::remember_password(const std::string& password) {
    out_ << "host fn_scramble\n";
    return inner_.remember_password(password);
}

void HeadlessHost::load_preferences(int trans_index) {
    out_ << "host fn_get_preferences " << trans_index << '\n';
    inner_.load_preferences(trans_index);
}

std::shared_ptr<session::u_orbil> HeadlessHost::create_advisor() {
    out_ << "host create u_orbil\n";
    return inner_.create_advisor();
}

long HeadlessHost::start_advisor() {
    out_ << "host fn_orbil_startup\n";
    return inner_.start_advisor();
}

}  // namespace nuvra::ui::headless
