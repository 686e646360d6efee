/*
 * Finds, creates and opens the files that hold local servers. server_file turns a connect string
 * into a path, first by exact name and then by a case-blind scan of the directory.
 * open_server_file opens that path, applies the connection settings in harden, and reads the
 * format marker from srv_meta. A format-1 file is upgraded in place before upgrade_server_schema
 * runs on every accepted file. server_schema_sql builds the text of a new file and ends with the
 * marker row that open_server_file later reads.
 */
#include "db/local/local_server_file.hpp"

#include <cctype>
#include <charconv>

#include "db/local/account_status.hpp"
#include "db/local/dictionary_views.hpp"
#include "db/oracle_errors.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

// Marker text is this prefix plus the format number, e.g. "nuvra-local-server-2".
constexpr std::string_view kFormatPrefix = "nuvra-local-server-";
// Current format; written into new files and by the format-1 upgrade.
constexpr int kFormat = 2;

// What format 2 added: owners and grants of the objects sessions make, the
// client process of each session (so that the sessions of dead processes can
// be ended), and the index the registered-user query needs.
constexpr std::string_view kFormat2Tables = R"(
CREATE TABLE srv_object (name TEXT PRIMARY KEY COLLATE NOCASE, owner TEXT NOT NULL);
CREATE TABLE srv_object_grant (object TEXT NOT NULL COLLATE NOCASE, grantee TEXT NOT NULL,
                               privilege TEXT NOT NULL, PRIMARY KEY (object, grantee, privilege));
)";

std::string format_text(int format) { return std::string(kFormatPrefix) + std::to_string(format); }

// 0 when the text names no format of ours.
int format_number(const std::string& text) {
    // "nuvra-local-server-2" gives 2, while "…-2x" gives 0 (end != last) and "…-0" or "…--1" give
    // 0 (n > 0 fails).
    if (!text.starts_with(kFormatPrefix)) return 0;
    int n = 0;
    const char* first = text.data() + kFormatPrefix.size();
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    return ec == std::errc{} && end == last && n > 0 ? n : 0;
}

// Only success is reported; the error text stays on the connection for sqlite3_errmsg.
bool exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Brings a format-1 file to the current format in one transaction.
bool upgrade_from_format_1(sqlite3* db) {
    // IMMEDIATE takes the write lock before any step, and every step belongs to one transaction,
    // so a failure leaves the file wholly at format 1.
    if (!exec(db, "BEGIN IMMEDIATE")) return false;
    const bool done = exec(db, std::string(kFormat2Tables)) &&
                      exec(db, "ALTER TABLE srv_session ADD COLUMN process TEXT") &&
                      (!prepare(db, "SELECT 1 FROM nuvra_user LIMIT 0") ||
                       exec(db, std::string(registered_user_index_sql()))) &&
                      exec(db, "UPDATE srv_meta SET value = '" + format_text(kFormat) +
                                   "' WHERE key = 'format'") &&
                      exec(db, "COMMIT");
    // On failure the ROLLBACK runs before the caller reads sqlite3_errmsg, so that message may
    // describe the rollback rather than the failed step.
    if (!done) exec(db, "ROLLBACK");
    return done;
}

// What a session never needs and an attacker would like: trusted schema
// functions, the two-argument fts3_tokenizer, extensions, writable schema.
void harden(sqlite3* db) {
    // Set before any statement runs on the connection; DQS off makes double-quoted text an
    // identifier only.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
}

}  // namespace

std::string_view registered_user_index_sql() {
    return "CREATE INDEX IF NOT EXISTS nuvra_user_connect_user ON nuvra_user (connect_user)";
}

bool valid_server_name(std::string_view name) {
    // Limits are at most 128 bytes and no "..", so "a..b" fails as well as "..".
    if (name.empty() || name.size() > 128 || name.find("..") != std::string_view::npos)
        return false;
    for (const char c : name) {
        // The cast keeps isalnum away from negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    }
    return true;
}

std::expected<std::filesystem::path, DbError> server_file(const std::filesystem::path& dir,
                                                          std::string_view connect_string) {
    // "@DEMO" and "DEMO" name the same file.
    if (connect_string.starts_with('@')) connect_string.remove_prefix(1);
    if (!valid_server_name(connect_string)) return std::unexpected(ora::unresolved_identifier());
    const std::string file_name = std::string(connect_string) + ".db";
    std::error_code ec;
    // A filesystem error counts as "not there" and falls through to the scan.
    if (std::filesystem::exists(dir / file_name, ec)) return dir / file_name;
    // Server names are aliases, and Oracle compares aliases without regard
    // to case: "DEMO" and "Demo" name the server demo.
    const std::string wanted = upper(file_name);
    // The loop stops on the first iteration error, such as a missing directory. Directory order is
    // unspecified, so with files that differ only in case, any one of them may be returned.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (upper(name) == wanted && valid_server_name(it->path().stem().string()))
            return it->path();
    }
    // Nothing matched, so the exact-case path is returned; open_server_file then finds no regular
    // file there and fails with ORA-12154.
    return dir / file_name;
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
                          osuser TEXT, machine TEXT, program TEXT, logon_time TEXT,
                          process TEXT);
CREATE TABLE srv_session_setting (session_id INTEGER NOT NULL, name TEXT NOT NULL, value TEXT,
                                  PRIMARY KEY (session_id, name));
CREATE TABLE srv_synonym (owner TEXT NOT NULL DEFAULT 'PUBLIC', synonym_name TEXT PRIMARY KEY,
                          table_owner TEXT, table_name TEXT NOT NULL);
CREATE VIEW dual AS SELECT 'X' AS dummy;
)";
    // The format-2 tables are appended so a new file matches an upgraded one. The marker row comes
    // last.
    sql += kFormat2Tables;
    sql += "INSERT INTO srv_meta VALUES ('format', '" + format_text(kFormat) + "');\n";
    return sql;
}

bool is_engine_object(std::string_view name) {
    // sqlite_sequence is the table SQLite keeps for srv_session's AUTOINCREMENT.
    return name_starts_with(name, "srv_") || same_name(name, "dual") ||
           same_name(name, "sqlite_sequence") ||
           find_dictionary_view_by_sqlite_name(name) != nullptr;
}

std::expected<SqliteDb, DbError> open_server_file(const std::filesystem::path& dir,
                                                  std::string_view connect_string) {
    auto path = server_file(dir, connect_string);
    if (!path) return std::unexpected(path.error());
    std::error_code ec;
    // A missing file or a directory fails like an unknown name; without SQLITE_OPEN_CREATE, no
    // file is made.
    if (!std::filesystem::is_regular_file(*path, ec))
        return std::unexpected(ora::unresolved_identifier());
    const std::string name = path->stem().string();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path->c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // The handle is wrapped before rc is checked, so a handle returned on failure is owned too.
    SqliteDb db(raw);
    if (rc != SQLITE_OK)
        return std::unexpected(ora::oracle_not_available("Local server " + name +
                                                         ": the server file cannot be opened"));
    // Without extended codes, the step values compare directly with SQLITE_IOERR and the others
    // below.
    sqlite3_extended_result_codes(db.get(), 0);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    harden(db.get());
    auto stmt = prepare(db.get(), "SELECT value FROM srv_meta WHERE key = 'format'");
    // If prepare fails (no srv_meta, not a database), the connection's error code stands in for
    // step so the cause can be named.
    int step = stmt ? sqlite3_step(stmt.get()) : sqlite3_errcode(db.get());
    const int format = step == SQLITE_ROW ? format_number(column_text(stmt.get(), 0)) : 0;
    // The statement is finalized so no read of srv_meta stays open while the upgrade writes and
    // commits.
    stmt.reset();
    // Short-circuit evaluation means only a format-1 file is upgraded here; both current and
    // upgraded files then get the shared schema upgrade.
    if (format == kFormat || (format == 1 && upgrade_from_format_1(db.get()))) {
        auto upgraded = upgrade_server_schema(db.get());
        if (upgraded) return db;
        return std::unexpected(ora::oracle_not_available(
            "Local server " + name +
            ": the server file cannot be brought up to date: " + upgraded.error()));
    }
    // The first matching cause wins. For example, format 3 reads "…server format 3; this version
    // reads up to 2)". The step codes decide only when format is 0.
    std::string why = "the server file is not a local server";
    if (format > kFormat)
        why = "the server file was made by a newer version of Nuvra (server format " +
              std::to_string(format) + "; this version reads up to " + std::to_string(kFormat) +
              ")";
    else if (format == 1)
        why = "the server file could not be upgraded to this version's format: " +
              std::string(sqlite3_errmsg(db.get()));
    else if (step == SQLITE_NOTADB || step == SQLITE_CORRUPT)
        why = "the server file is damaged";
    else if (step == SQLITE_CANTOPEN || step == SQLITE_READONLY || step == SQLITE_IOERR ||
             step == SQLITE_PERM)
        why = "the server file cannot be read or written";
    else if (step == SQLITE_BUSY)
        why = "the server file is locked by another program";
    return std::unexpected(ora::oracle_not_available("Local server " + name + ": " + why));
}

}  // namespace nuvra::db
