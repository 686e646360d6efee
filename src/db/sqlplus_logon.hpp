#pragma once
// The logon SQL*Plus users type in one piece: user[/password][@connect_identifier]
// or /[@connect_identifier], with an optional AS SYSDBA (or another
// administrative mode) after it. A password holding "/" or "@" is written
// in double quotes, as SQL*Plus wants it.
#include <expected>
#include <string>
#include <string_view>

namespace nuvra::db {

struct SqlplusLogon {
    // The user as it stays in the User ID field: the name (quotes of a
    // quoted name kept) and the administrative suffix as typed; "/" for the
    // operating system's or a wallet's credentials.
    std::string user;
    std::string password;  // without its quotes; empty when none was given
    std::string connect;   // empty when none was given
};

// The parts of a user ID that holds "/" or "@"; a user ID without either is
// no such form (nullopt-like: the returned user is the text unchanged and
// the other parts are empty). An error names what cannot be read: a quote
// that is not closed, or text right after a closing quote.
std::expected<SqlplusLogon, std::string> parse_sqlplus_logon(std::string_view user_id);

// Whether the user ID is written in that form at all.
bool is_sqlplus_logon(std::string_view user_id);

}  // namespace nuvra::db
