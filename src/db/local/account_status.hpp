#pragma once
// What a local server knows of an account beyond its password and roles:
// when the password expires, and the administrative privileges (SYSDBA, ...)
// it may log on with. The tables are added to older server files when they
// are opened, together with any dictionary view defined differently since.
#include <cstdint>
#include <ctime>
#include <expected>
#include <string>
#include <string_view>

#include "db/local/sqlite_handle.hpp"
#include "db/value.hpp"

namespace nuvra::db {

// Brings an opened server file up to this engine's tables and views; only
// writes when something is missing or out of date. The SQLite text of what failed.
std::expected<void, std::string> upgrade_server_schema(sqlite3* db);

struct PasswordState {
    enum class Kind { Valid, Grace, Expired };
    Kind kind = Kind::Valid;
    long days_left = 0;  // Grace: whole days until it expires, at least 1
};

// The state of an account's password at `now`.
std::expected<PasswordState, DbError> password_state(sqlite3* db, const std::string& account,
                                                     std::time_t now);

// Whether the account was granted an administrative privilege ("SYSDBA", ...).
std::expected<bool, DbError> holds_admin_privilege(sqlite3* db, const std::string& account,
                                                   std::string_view privilege);

// Replaces the account's password hash and clears its expiry, in one transaction.
std::expected<void, DbError> change_password(sqlite3* db, const std::string& account,
                                             const std::string& new_hash);

}  // namespace nuvra::db
