#include "db/local/local_server_file.hpp"

#include <cctype>

#include "db/local/dictionary_views.hpp"
#include "db/oracle_errors.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

constexpr std::string_view kFormat = "nuvra-local-server-1";

}  // namespace

bool valid_server_name(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.find("..") != std::string_view::npos)
        return false;
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    }
    return true;
}

std::expected<std::filesystem::path, DbError> server_file(const std::filesystem::path& dir,
                                                          std::string_view connect_string) {
    if (connect_string.starts_with('@')) connect_string.remove_prefix(1);
    if (!valid_server_name(connect_string)) return std::unexpected(ora::unresolved_identifier());
    return dir / (std::string(connect_string) + ".db");
}

std::string server_schema_sql() {
    std::string sql = R"(
CREATE TABLE srv_meta (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE srv_parameter (name TEXT PRIMARY KEY, value TEXT);
CREATE TABLE srv_database (name TEXT, created TEXT);
CREATE TABLE srv_banner (line_no INTEGER PRIMARY KEY, banner TEXT);
CREATE TABLE srv_account (name TEXT PRIMARY KEY, password_hash TEXT NOT NULL);
CREATE TABLE srv_role_grant (account TEXT NOT NULL, role TEXT NOT NULL,
                             PRIMARY KEY (account, role));
CREATE TABLE srv_view_revoke (account TEXT NOT NULL, view_key TEXT NOT NULL,
                              PRIMARY KEY (account, view_key));
CREATE TABLE srv_session (session_id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT,
                          osuser TEXT, machine TEXT, program TEXT, logon_time TEXT);
CREATE TABLE srv_session_setting (session_id INTEGER NOT NULL, name TEXT NOT NULL, value TEXT,
                                  PRIMARY KEY (session_id, name));
CREATE TABLE srv_synonym (owner TEXT NOT NULL DEFAULT 'PUBLIC', synonym_name TEXT PRIMARY KEY,
                          table_owner TEXT, table_name TEXT NOT NULL);
CREATE VIEW dual AS SELECT 'X' AS dummy;
)";
    for (const auto& view : dictionary_views()) {
        sql += "CREATE VIEW " + std::string(view.sqlite_name) + " AS " +
               std::string(view.definition) + ";\n";
    }
    sql += "INSERT INTO srv_meta VALUES ('format', '" + std::string(kFormat) + "');\n";
    return sql;
}

bool is_engine_object(std::string_view name) {
    const std::string n = upper(name);
    return n.starts_with("SRV_") || n == "DUAL" || n == "SQLITE_SEQUENCE" ||
           find_dictionary_view_by_sqlite_name(name) != nullptr;
}

std::expected<SqliteDb, DbError> open_server_file(const std::filesystem::path& dir,
                                                  std::string_view connect_string) {
    auto path = server_file(dir, connect_string);
    if (!path) return std::unexpected(path.error());
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec))
        return std::unexpected(ora::unresolved_identifier());
    const std::string name = path->stem().string();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path->c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK)
        return std::unexpected(ora::oracle_not_available("Local server " + name +
                                                         ": the server file cannot be opened"));
    sqlite3_extended_result_codes(db.get(), 0);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    auto stmt = prepare(db.get(), "SELECT value FROM srv_meta WHERE key = 'format'");
    int step = stmt ? sqlite3_step(stmt.get()) : sqlite3_errcode(db.get());
    if (step == SQLITE_ROW && column_text(stmt.get(), 0) == kFormat) return db;
    std::string why = "the server file is not a local server";
    if (step == SQLITE_NOTADB || step == SQLITE_CORRUPT)
        why = "the server file is damaged";
    else if (step == SQLITE_CANTOPEN || step == SQLITE_READONLY || step == SQLITE_IOERR ||
             step == SQLITE_PERM)
        why = "the server file cannot be read or written";
    else if (step == SQLITE_BUSY)
        why = "the server file is locked by another program";
    return std::unexpected(ora::oracle_not_available("Local server " + name + ": " + why));
}

}  // namespace nuvra::db
