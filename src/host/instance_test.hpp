#pragma once
// The instance set-up's Test: a logon with what the Add/Edit form holds, to
// see what it reaches, and nothing more: it takes no connection slot, writes
// nothing to the INI file and disconnects at once.
#include <string>

#include "host/remembered_instance.hpp"
#include "runtime/services.hpp"
#include "session/globals.hpp"

namespace nuvra::host {

struct InstanceTestOutcome {
    bool reached = false;
    // Reached: where, as whom and the server's banner. Otherwise what the
    // Connect dialog would say, under the title it would use.
    std::string title;
    std::string text;
};

// Connects as the Connect dialog does (interfaces in the same order, the
// connect time-out, Cancel), reads the banner and disconnects.
InstanceTestOutcome test_logon(session::Globals& g, runtime::Services& services,
                               const RememberedInstance& instance);

}  // namespace nuvra::host
