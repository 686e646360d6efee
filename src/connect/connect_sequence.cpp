#include "connect/connect_sequence.hpp"

#include "connect/sqlplus_user_id.hpp"

namespace nuvra::connect {

bool ConnectSequence::run() {
    // A user ID SQL*Plus would read as user/password@connect is split first,
    // so every step sees the parts; one that cannot be read stops here.
    if (!read_sqlplus_user_id(w_)) return false;
    bool closed = false;
    if (const auto c = attempt())
        if (const auto facts = describe_session(*c))
            closed = check_version(*c, *facts) && authorize_and_finish(*c, facts->dba);
    // A failed installation ends the event with the new connection standing:
    // the slot it replaced is not coming back.
    w_.env.g.g_connection_array.forget_kept();
    if (!closed) w_.settle_current_connection(cancelled_);
    return closed;
}

bool ConnectSequence::refuse(const Connected& c) {
    w_.wf_disconnect(c.slot);
    w_.env.services.SetPointer(c.oldpointer);
    w_.sle_usrid.SetFocus();
    return false;
}

void run_connect_sequence(logon::w_logon& w) { ConnectSequence(w).run(); }

}  // namespace nuvra::connect
