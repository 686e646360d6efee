#pragma once
// The connect itself: a call that may block for as long as the server takes,
// run so that the front end keeps its windows alive and a person may cancel.
#include <string>

#include "db/transaction.hpp"
#include "runtime/services.hpp"

namespace nuvra::connect {

// CONNECT USING t, with Cancel offered; a cancelled connect fails with
// ORA-01013. True when the person asked for the cancel.
bool blocking_connect(runtime::Services& services, db::Transaction& t);

// "[Logon] connect_timeout" in seconds; 0 (the interface's own limit) when
// missing or not a whole number above 0.
int connect_timeout_setting(const std::string& ini_path);

}  // namespace nuvra::connect
