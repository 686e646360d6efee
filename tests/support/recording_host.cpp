#include "recording_host.hpp"

#include <algorithm>

#include "runtime/strings.hpp"

namespace nuvra::test {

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

void RecordingHost::centre_window(runtime::Window&) { calls.push_back("fn_move_to_center"); }

void RecordingHost::set_menu_status(const std::string& status) {
    menu_status = status;
    calls.push_back("f_set_menu_status " + status);
}

void RecordingHost::rebuild_connection_list() {
    calls.push_back("w_switch_connection.ue_build_instance_list");
}

void RecordingHost::close_connection_list() {
    switch_connection_open = false;
    calls.push_back("w_switch_connection.close");
}

void RecordingHost::open_instance_setup() { calls.push_back("m_instance.clicked"); }

session::ObjectsResult RecordingHost::install_objects(const std::string& user_id, int trans_index) {
    calls.push_back("w_install " + user_id + " " + std::to_string(trans_index));
    return install_result;
}

std::string RecordingHost::choose_upgrade() {
    calls.push_back("w_upgrade");
    return upgrade_choice;
}

session::ObjectsResult RecordingHost::upgrade_objects(double installed_version, int trans_index) {
    calls.push_back("fn_upgrade_server " + runtime::String(installed_version) + " " +
                    std::to_string(trans_index));
    return upgrade_result;
}

std::string RecordingHost::remember_password(const std::string& password) {
    calls.push_back("fn_scramble " + g_.scramble_code);
    return scramble(password, g_.scramble_code);
}

void RecordingHost::load_preferences(int trans_index) {
    calls.push_back("fn_get_preferences " + std::to_string(trans_index));
    if (preferences) preferences(g_, trans_index);
}

std::shared_ptr<session::u_orbil> RecordingHost::create_advisor() {
    calls.push_back("create u_orbil");
    created_orbil = std::make_shared<RecordingOrbil>(orbil);
    return created_orbil;
}

long RecordingHost::start_advisor() {
    calls.push_back("fn_orbil_startup");
    return orbil_startup_result;
}

bool RecordingHost::called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace nuvra::test
