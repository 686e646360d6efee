#pragma once
// A host for tests: records every operation the library asks of its host, as
// one readable line each under the host's names for it (fn_move_to_center,
// w_install, ...), and answers what the test sets.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/globals.hpp"
#include "session/logon_host.hpp"
#include "session/u_orbil.hpp"

namespace nuvra::test {

// The tuning-advice service as a test sets it up.
struct OrbilBehaviour {
    std::string version = "ORBIL 1.0";
    // When set, the first call answers kBufferTooSmall with this needed length (which
    // may be negative); later calls answer normally.
    std::optional<long> first_reply_length;
};

class RecordingOrbil : public session::u_orbil {
  public:
    explicit RecordingOrbil(OrbilBehaviour behaviour) : behaviour_(std::move(behaviour)) {}
    // kBufferTooSmall with the needed length while the buffer length is too small.
    long orbilgetversion(long& length, std::string& buffer) override;
    std::vector<long> lengths_passed;  // the length argument of every call

  private:
    OrbilBehaviour behaviour_;
};

class RecordingHost : public session::LogonHost {
  public:
    explicit RecordingHost(session::Globals& g) : g_(g) {}

    void centre_window(runtime::Window& window) override;
    long main_window_handle() override { return main_handle; }
    std::string help_file() override { return help_path; }
    void open_instance_setup() override;
    void set_menu_status(const std::string& status) override;
    bool connection_list_open() override { return switch_connection_open; }
    void rebuild_connection_list() override;
    void close_connection_list() override;
    std::string remember_password(const std::string& password) override;
    void load_preferences(int trans_index) override;
    session::ObjectsResult install_objects(const std::string& user_id, int trans_index) override;
    std::string choose_upgrade() override;
    session::ObjectsResult upgrade_objects(double installed_version, int trans_index) override;
    std::shared_ptr<session::u_orbil> create_advisor() override;
    long start_advisor() override;

    // Every call, in order. Questions (the handle, the help file, whether the
    // connection list is open) are not recorded; a password never is.
    std::vector<std::string> calls;
    bool called(const std::string& call) const;

    // What the calls answer or leave behind.
    long main_handle = 4711;
    std::string help_path = "/usr/share/nuvra/Nuvra3.hlp";
    bool switch_connection_open = false;
    session::ObjectsResult install_result = session::ObjectsResult::done;
    std::string upgrade_choice;  // "UPGRADE", "INSTALL" or other
    session::ObjectsResult upgrade_result = session::ObjectsResult::done;
    // Given the password and the globals' scramble code.
    std::function<std::string(const std::string& text, const std::string& code)> scramble =
        [](const std::string& text, const std::string&) {
            return "S:" + std::string(text.rbegin(), text.rend());
        };
    // Loads a slot's settings into the globals; nothing by default.
    std::function<void(session::Globals&, int trans_index)> preferences;
    OrbilBehaviour orbil;
    long orbil_startup_result = 0;
    std::string menu_status;                        // the last status set
    std::shared_ptr<RecordingOrbil> created_orbil;  // the last u_orbil created

  private:
    session::Globals& g_;
};

}  // namespace nuvra::test
