#pragma once
// An expired password (ORA-28001) is changed at logon rather than ending it.
#include "logon/w_logon.hpp"

namespace nuvra::connect {

inline constexpr long kPasswordExpired = 28001;

// Asks for a new password and connects again, changing the password in the
// same step. When that stands, the logon goes on as if the new password had
// been typed (so it is the one remembered); otherwise the transaction keeps
// the error to report (ORA-28001 when the person cancelled).
void change_expired_password(logon::w_logon& w, db::Transaction& t);

}  // namespace nuvra::connect
