#pragma once
// Where a local server lives and what its file holds.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "db/local/sqlite_handle.hpp"
#include "db/value.hpp"

namespace nuvra::db {

// How long a statement waits for a server file another session holds.
inline constexpr int kBusyTimeoutMs = 5000;

// Letters, digits, '_', '-' and '.', without "..": a name that cannot leave
// the servers' directory or mean anything to a shell.
bool valid_server_name(std::string_view name);

// The file of the server a connect string names (a leading "@" is dropped),
// found without regard to case. Unsafe names fail like unknown ones, with
// ORA-12154.
std::expected<std::filesystem::path, DbError> server_file(const std::filesystem::path& dir,
                                                          std::string_view connect_string);

// The engine's own tables and the views it answers the dictionary with.
std::string server_schema_sql();

// Tables and views no session may write or drop, and (except through a
// dictionary view) read.
bool is_engine_object(std::string_view name);

// The srv_meta key of the hash a logon as an unknown account is checked against.
inline constexpr std::string_view kUnknownAccountHash = "unknown_account_hash";

// The index the registered-user query finds its row by; the installation
// makes it with the user table.
std::string_view registered_user_index_sql();

// Opens an existing server file for reading and writing, with the settings
// every connection to it uses. Fails with ORA-12154 when there is no such
// server and ORA-01034 when the file is damaged, not a server, or of a newer
// format. A file of an older format is brought to the current one.
std::expected<SqliteDb, DbError> open_server_file(const std::filesystem::path& dir,
                                                  std::string_view connect_string);

}  // namespace nuvra::db
