#pragma once
// The Oracle functions this library's statements call, as SQLite functions on
// one connection: userenv, to_number, to_char, nvl, and the engine's own
// nuvra_sysdate() (for sysdate), nuvra_session_user() and
// nuvra_session_privilege() (for the views).
#include <cstdint>
#include <string>

struct sqlite3;

namespace nuvra::db {

// Who the connection speaks for. Must outlive the connection.
struct SessionContext {
    std::int64_t session_id = 0;
    std::string username;   // account name, upper case
    std::string terminal;   // the client's host name
    std::string privilege;  // "SYSDBA", ... for an administrative logon, else empty
};

// Errors these functions raise carry their Oracle text ("ORA-01722: ...").
bool register_oracle_functions(sqlite3* db, const SessionContext* context);

// Oracle's date format model applied to a 'YYYY-MM-DD HH:MM:SS' text; supports
// YYYY YY MM MON MONTH DD HH24 HH12 HH MI SS AM PM, punctuation and "quoted
// text". Empty optional-like result through `ok` false for an unknown element.
std::string format_date(const std::string& iso, const std::string& format, bool& ok);

// Number text as a user would expect to read it back: 3 -> "3", 3.1 -> "3.1".
std::string number_text(double value);

}  // namespace nuvra::db
