#pragma once
// The Connect button's clicked event runs these stretches in order; each
// returns whether the event goes on.
#include "connect/cb_ok_locals.hpp"
#include "logon/w_logon.hpp"

namespace nuvra::connect {

bool connect_attempt(logon::w_logon& w, cb_ok_locals& l);
bool session_environment(logon::w_logon& w, cb_ok_locals& l);
bool version_check(logon::w_logon& w, cb_ok_locals& l);
bool authorize_and_finish(logon::w_logon& w, cb_ok_locals& l);

}  // namespace nuvra::connect
