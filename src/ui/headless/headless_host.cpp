#include "ui/headless/headless_host.hpp"

#include "runtime/strings.hpp"
#include "ui/headless/output_text.hpp"

namespace nuvra::ui::headless {

namespace {

class HeadlessOrbil : public session::u_orbil {
public:
    explicit HeadlessOrbil(std::string version) : version_(std::move(version)) {}
    long orbilgetversion(long& length, std::string& buffer) override {
        const long needed = static_cast<long>(version_.size());
        if (length < needed) {
            length = needed;
            return 1003;
        }
        buffer = version_;
        return 0;
    }

private:
    std::string version_;
};

}  // namespace

void HeadlessHost::fn_move_to_center(runtime::Window& window) {
    out_ << "host fn_move_to_center " << one_line(window.title) << '\n';
}

void HeadlessHost::f_set_menu_status(const std::string& status) {
    out_ << "menu " << status << '\n';
}

void HeadlessHost::w_switch_connection_ue_build_instance_list() {
    out_ << "host w_switch_connection ue_build_instance_list\n";
}

void HeadlessHost::w_switch_connection_close() {
    out_ << "host w_switch_connection close\n";
    switch_connection_open = false;
}

void HeadlessHost::m_instance_clicked() { out_ << "host m_instance_clicked\n"; }

void HeadlessHost::open_w_install(const std::string& user_id) {
    out_ << "host open_w_install " << one_line(user_id) << '\n';
    g_.message.StringParm = install_result;
}

std::string HeadlessHost::open_w_upgrade() {
    std::string choice;
    if (!answers_.choices.empty()) {
        choice = answers_.choices.front();
        answers_.choices.pop_front();
    }
    out_ << "host open_w_upgrade " << one_line(choice) << '\n';
    return choice;
}

int HeadlessHost::fn_upgrade_server(double installed_version, int trans_index) {
    out_ << "host fn_upgrade_server " << runtime::String(installed_version) << ' ' << trans_index
         << '\n';
    return upgrade_server_result;
}

// This host keeps no remembered passwords: what it gives back is stored in the
// INI file, so it must never be the password itself.
std::string HeadlessHost::fn_scramble(const std::string&, const std::string&) {
    out_ << "host fn_scramble\n";
    return {};
}

void HeadlessHost::fn_get_preferences(int trans_index) {
    out_ << "host fn_get_preferences " << trans_index << '\n';
}

std::shared_ptr<session::u_orbil> HeadlessHost::create_u_orbil() {
    out_ << "host create u_orbil\n";
    return std::make_shared<HeadlessOrbil>(orbil_version);
}

long HeadlessHost::fn_orbil_startup() {
    out_ << "host fn_orbil_startup\n";
    return orbil_startup_result;
}

}  // namespace nuvra::ui::headless
