#pragma once
// The host's current connection as the status bar and File > Disconnect see it.
#include <string>

#include "session/globals.hpp"

namespace nuvra::session {

// Makes gi_active_trans_index name a connected slot (the active one if it
// still is, else the default one, else the highest-numbered connected one;
// 0 when none is) and returns the status text that names it: "<instance>
// <connect string> is now current." or "Not connected.".
std::string settle_current_connection(Globals& g);

}  // namespace nuvra::session
