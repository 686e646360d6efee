#pragma once
// The Connect button's clicked event: one sequence from the press to the
// closing of the dialog, in four steps.
//
// Owns: nothing that outlives one press. What passes from step to step is
// returned by the step that decided it: the slot and the pointer to put back
// (the attempt), whether the user is a DBA and the names of the installed
// object versions (the session). Everything else a step uses stays in it.
// Promises: the steps run in order and each stops the event when it refuses;
// a refusal after the connection stands takes the slot down again
// (wf_disconnect), puts the pointer back and the focus in the user ID; the
// slot numbers change only through the host's slots; the dialog closes with 1
// only when every step accepted.
// Refuses: nothing of its own; each step reports its refusal to the person.
#include <optional>
#include <string>

#include "db/transaction.hpp"
#include "logon/w_logon.hpp"
#include "runtime/services.hpp"
#include "version/installed_versions.hpp"

namespace nuvra::connect {

// The attempt's decision: the slot whose connection stands, and the pointer
// from before the hourglass.
struct Connected {
    int slot = 0;
    runtime::Pointer oldpointer = runtime::Pointer::Arrow;
};

// What the session told the later steps.
struct SessionFacts {
    bool dba = false;                // the session holds the DBA role
    version::VersionNames versions;  // the installed objects' table names, or "Not Found"
};

class ConnectSequence {
  public:
    explicit ConnectSequence(logon::w_logon& w) : w_(w) {}

    // The whole event; true when the dialog closed with 1. Whatever stopped
    // it, the status bar and the active slot then name a connection that exists.
    bool run();

    // The steps, in order; each may run once the ones before it accepted.
    // Chooses and clears a slot and connects it from the dialog's fields.
    std::optional<Connected> attempt();
    // Makes the slot current, describes it and remembers the logon.
    std::optional<SessionFacts> describe_session(const Connected& c);
    // Compares the installed objects with the client; installs or upgrades.
    bool check_version(const Connected& c, const SessionFacts& facts);
    // Accepts registered users, DBAs and holders of the role; counts the
    // connection and closes the dialog with 1.
    bool authorize_and_finish(const Connected& c, bool dba);

    // Connects slot ii_trans_index through the interface `version`: 0 when it
    // stands (the interface is then remembered), else the database's code.
    int wf_connect(const std::string& version);

  private:
    // Takes the slot down and leaves the dialog open for another attempt.
    bool refuse(const Connected& c);
    // ORA-28001: a new password is asked for and the logon tried with it.
    void change_expired_password(db::Transaction& t);

    logon::w_logon& w_;
    // The person pressed Cancel during the last connect; after a failed
    // attempt, that this cancel is what ended it.
    bool cancelled_ = false;
};

// The connect event a Connect dialog is made with.
void run_connect_sequence(logon::w_logon& w);

}  // namespace nuvra::connect
