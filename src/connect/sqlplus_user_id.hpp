#pragma once
// SQL*Plus's user/password@connect_identifier typed as the user ID: read when
// Connect is pressed, each part put into its own field, so that the logon,
// what the status bar names and what is remembered all see the parts.
#include "logon/w_logon.hpp"

namespace nuvra::connect {

// Moves the parts of such a user ID into the user ID, password and connect
// string fields (a password typed in the Password field stays when the user
// ID gives none). A user ID without "/" or "@" is left alone. False, with a
// message and nothing changed, when the user ID cannot be read.
bool read_sqlplus_user_id(logon::w_logon& w);

}  // namespace nuvra::connect
