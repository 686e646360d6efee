#pragma once
// A host for tests: records every operation the library calls, as one
// readable line each, and answers or leaves behind what the test sets.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/globals.hpp"
#include "session/host_ops.hpp"
#include "session/u_orbil.hpp"

namespace nuvra::session {

// The tuning-advice service as a test sets it up.
struct OrbilBehaviour {
    std::string version = "ORBIL 1.0";
    // When set, the first call answers kBufferTooSmall with this needed length (which
    // may be negative); later calls answer normally.
    std::optional<long> first_reply_length;
};

class RecordingOrbil : public u_orbil {
  public:
    explicit RecordingOrbil(OrbilBehaviour behaviour) : behaviour_(std::move(behaviour)) {}
    // kBufferTooSmall with the needed length while the buffer length is too small.
    long orbilgetversion(long& length, std::string& buffer) override;
    std::vector<long> lengths_passed;  // the length argument of every call

  private:
    OrbilBehaviour behaviour_;
};

class RecordingHost : public HostOps {
  public:
    explicit RecordingHost(Globals& g) : g_(g) {}

    void fn_move_to_center(runtime::Window& window) override;
    void f_set_menu_status(const std::string& status) override;
    long w_main_handle() override { return main_handle; }
    bool w_switch_connection_is_valid() override { return switch_connection_open; }
    void w_switch_connection_ue_build_instance_list() override;
    void w_switch_connection_close() override;
    void m_instance_clicked() override;
    void open_w_install(const std::string& user_id, int trans_index) override;
    std::string open_w_upgrade() override;
    int fn_upgrade_server(double installed_version, int trans_index) override;
    std::string fn_scramble(const std::string& text, const std::string& code) override;
    void fn_get_preferences(int trans_index) override;
    std::shared_ptr<u_orbil> create_u_orbil() override;
    long fn_orbil_startup() override;

    // Every call, in order. Queries (w_main_handle, w_switch_connection_is_valid)
    // are not recorded; the password given to fn_scramble never is.
    std::vector<std::string> calls;
    bool called(const std::string& call) const;

    // What the calls answer or leave behind.
    long main_handle = 4711;
    bool switch_connection_open = false;
    std::optional<std::string> install_result = std::string("ok");  // left in message.StringParm
    std::string upgrade_choice;                                     // "UPGRADE", "INSTALL" or other
    int upgrade_result = 0;
    std::function<std::string(const std::string& text, const std::string& code)> scramble =
        [](const std::string& text, const std::string&) {
            return "S:" + std::string(text.rbegin(), text.rend());
        };
    // Loads a slot's settings into the globals; nothing by default.
    std::function<void(Globals&, int trans_index)> preferences;
    OrbilBehaviour orbil;
    long orbil_startup_result = 0;
    std::string menu_status;                        // the last status set
    std::shared_ptr<RecordingOrbil> created_orbil;  // the last u_orbil created

  private:
    Globals& g_;
};

}  // namespace nuvra::session
