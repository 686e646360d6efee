#pragma once
// One logon on the Oracle client, run on a thread of its own. A client does
// not always end OCIServerAttach on a break (it may wait until the network
// gives up, minutes against a host that does not answer), so Cancel and the
// time-out give the person the dialog back at once and leave the blocked
// call behind: it finishes on its thread, and what it made is taken down and
// freed there, never used.
#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "db/connect_cancel.hpp"
#include "db/interface.hpp"
#include "db/logon_mode.hpp"
#include "db/oracle/oracle_client_library.hpp"

namespace nuvra::db {

// What the client is asked for.
struct OciLogon {
    std::string database;  // the connect identifier as the client gets it
    std::string user;      // empty for the operating system's logon
    std::string password;
    std::string new_password;  // not empty: the expired password is changed at logon
    bool external = false;     // "/": the operating system's credentials
    LogonMode mode = LogonMode::Normal;
};

struct OciAttempt;

// Attempts given up on that may still be blocked in the client.
class AbandonedAttempts {
  public:
    AbandonedAttempts() = default;
    // Gives those still running a short while, then leaves them to end on
    // their own threads (each keeps the client library loaded meanwhile).
    ~AbandonedAttempts();
    AbandonedAttempts(const AbandonedAttempts&) = delete;
    AbandonedAttempts& operator=(const AbandonedAttempts&) = delete;

    void adopt(std::thread thread, std::shared_ptr<OciAttempt> attempt);
    // Joins the threads of those that have ended.
    void reap();

  private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<OciAttempt> attempt;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Logs on; returns when the logon stands or fails, or as soon as cancel or
// the time-out (seconds, 0 or less for none) ends the wait.
std::expected<std::unique_ptr<Session>, DbError> run_oci_logon(
    std::shared_ptr<const OracleClientLibrary> library, OciLogon logon, ConnectCancel* cancel,
    int timeout_seconds, AbandonedAttempts& abandoned);

}  // namespace nuvra::db
