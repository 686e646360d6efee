#pragma once
// What every logon attempt shares, the Connect dialog's and the instance
// set-up's Test: the connect itself, run so that the front end keeps its
// windows alive and a person may cancel; the interfaces tried in turn; and
// how a failed logon is told.
#include <string>

#include "db/oracle_error_codes.hpp"
#include "db/transaction.hpp"
#include "runtime/services.hpp"

namespace nuvra::session {

// The Oracle interfaces tried, in order, after the first one cannot be loaded.
inline constexpr const char* kFallbackInterfaces[] = {"O72", "O73", "O71", "OR7"};

// CONNECT USING t, with Cancel offered; a cancelled connect fails with
// ORA-01013. True when the person asked for the cancel.
bool blocking_connect(runtime::Services& services, db::Transaction& t);

// "[Logon] connect_timeout" in seconds; 0 (the interface's own limit) when
// missing or not a whole number above 0.
int connect_timeout_setting(const std::string& ini_path);

// "The following message was returned:\n" CODE ":" TEXT, as the Connect
// dialog tells a failed logon.
std::string returned_message(long code, const std::string& text);

}  // namespace nuvra::session
