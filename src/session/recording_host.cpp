#include "session/recording_host.hpp"

#include <algorithm>

#include "runtime/strings.hpp"

namespace nuvra::session {

long RecordingOrbil::orbilgetversion(long& length, std::string& buffer) {
    lengths_passed.push_back(length);
    if (behaviour_.first_reply_length) {
        length = *behaviour_.first_reply_length;
        behaviour_.first_reply_length.reset();
        return kBufferTooSmall;
    }
    const long needed = static_cast<long>(behaviour_.version.size());
    if (length < needed) {
        length = needed;
        return kBufferTooSmall;
    }
    buffer = behaviour_.version;
    length = needed;
    return 0;
}

void RecordingHost::fn_move_to_center(runtime::Window&) { calls.push_back("fn_move_to_center"); }

void RecordingHost::f_set_menu_status(const std::string& status) {
    menu_status = status;
    calls.push_back("f_set_menu_status " + status);
}

void RecordingHost::w_switch_connection_ue_build_instance_list() {
    calls.push_back("w_switch_connection.ue_build_instance_list");
}

void RecordingHost::w_switch_connection_close() {
    switch_connection_open = false;
    calls.push_back("w_switch_connection.close");
}

void RecordingHost::m_instance_clicked() { calls.push_back("m_instance.clicked"); }

void RecordingHost::open_w_install(const std::string& user_id, int trans_index) {
    calls.push_back("w_install " + user_id + " " + std::to_string(trans_index));
    g_.message.StringParm = install_result;
}

std::string RecordingHost::open_w_upgrade() {
    calls.push_back("w_upgrade");
    return upgrade_choice;
}

int RecordingHost::fn_upgrade_server(double installed_version, int trans_index) {
    calls.push_back("fn_upgrade_server " + runtime::String(installed_version) + " " +
                    std::to_string(trans_index));
    return upgrade_result;
}

std::string RecordingHost::fn_scramble(const std::string& text, const std::string& code) {
    calls.push_back("fn_scramble " + code);
    return scramble(text, code);
}

void RecordingHost::fn_get_preferences(int trans_index) {
    calls.push_back("fn_get_preferences " + std::to_string(trans_index));
    if (preferences) preferences(g_, trans_index);
}

std::shared_ptr<u_orbil> RecordingHost::create_u_orbil() {
    calls.push_back("create u_orbil");
    created_orbil = std::make_shared<RecordingOrbil>(orbil);
    return created_orbil;
}

long RecordingHost::fn_orbil_startup() {
    calls.push_back("fn_orbil_startup");
    return orbil_startup_result;
}

bool RecordingHost::called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace nuvra::session
