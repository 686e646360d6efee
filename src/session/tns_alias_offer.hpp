#pragma once
// The TNS aliases offered wherever a connect string is typed.
#include <string>
#include <vector>

#include "db/oracle/tns_aliases.hpp"
#include "runtime/services.hpp"
#include "session/globals.hpp"

namespace nuvra::session {

// The aliases of the tnsnames.ora the Oracle client reads, in the file's
// order. A malformed file is named in the status bar once (the same fault is
// not named again); the aliases before its fault are offered.
std::vector<std::string> offered_tns_aliases(Globals& g, runtime::Services& services);

// "Malformed FILE, line N: REASON. Only the aliases before it are offered."
std::string tns_fault_text(const db::TnsFault& fault);

}  // namespace nuvra::session
