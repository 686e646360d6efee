#pragma once
// What a window of the library works with: the host's globals and operations
// and the front end's services.
#include "runtime/services.hpp"
#include "session/globals.hpp"
#include "session/logon_host.hpp"

namespace nuvra::session {

struct Environment {
    Globals& g;
    LogonHost& host;
    runtime::Services& services;
};

}  // namespace nuvra::session
