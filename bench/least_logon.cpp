// Yardstick for a logon to a local server: the least it must do, written
// plainly on SQLite and libsodium and linking nothing of the workbench. The
// server file is opened and its format checked, the password is checked once
// against the account's Argon2id hash, a session is recorded, the logon's
// questions are asked of the server's own tables (the answers the logon's
// statements get from its dictionary views), timed statistics are set for
// the session, and the session ends. Prints the rows found and the workbench
// user's internal id; exit 1 when the logon is refused or a statement fails.
// usage: nuvra-least-logon SERVER.db USER PASSWORD
#include <sodium.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Parameters: ?1 the session id, ?2 the account.
#define SESSION_PARAMETER(NAME)                                                      \
    "FROM srv_parameter p LEFT JOIN srv_session_setting s ON s.session_id = ?1 AND " \
    "s.name = p.name WHERE p.name = '" NAME "'"
const char* const kQuestions[] = {
    "SELECT 'nuvra', substr(coalesce(s.value, p.value), 1, 8), ?1, "
    "strftime('%d-%m-%Y %H:%M:%S', 'now') " SESSION_PARAMETER("db_name"),
    "SELECT 'nuvra', 'YES' FROM srv_role_grant WHERE account = ?2 AND role = 'DBA'",
    "SELECT 'nuvra', table_name FROM srv_synonym WHERE synonym_name = 'NUVRA_VERSION'",
    "SELECT 'nuvra', table_name FROM srv_synonym WHERE synonym_name = 'NUVRA_BASE_VERSION'",
    "SELECT 'nuvra', substr(upper(banner), 1, 7), banner FROM srv_banner "
    "WHERE upper(banner) LIKE '%ORACLE%%.%' ORDER BY line_no",
    "SELECT 'nuvra', CAST(substr(coalesce(s.value, p.value), 1, 8) AS NUMERIC) / "
    "1024 " SESSION_PARAMETER("db_block_size"),
    "SELECT 'nuvra', CAST(substr(coalesce(s.value, p.value), 1, 8) AS NUMERIC) " SESSION_PARAMETER(
        "db_file_multiblock_read_count"),
    "SELECT 'nuvra', 'YES' FROM srv_role_grant WHERE account = ?2 AND role = 'NUVRA_USER'",
};
#undef SESSION_PARAMETER
const char* const kRegistered =
    "SELECT internal_user_id FROM srv_session s, nuvra_user u WHERE (upper(s.osuser) LIKE "
    "upper(u.osuser) OR u.osuser IS NULL) AND s.username = u.connect_user AND s.session_id = ?1";

class Server {
  public:
    explicit Server(const char* file) {
        if (sqlite3_open_v2(file, &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return;
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_exec(db_, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    }
    ~Server() { sqlite3_close(db_); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Runs sql with ?1 the session id and ?2 the account, reading every
    // column of every row: the rows, or -1 when it fails. first gets the
    // first column of the first row.
    int run(const char* sql, std::string* first = nullptr) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db_));
            return -1;
        }
        const int parameters = sqlite3_bind_parameter_count(stmt);
        if (parameters >= 1) sqlite3_bind_int64(stmt, 1, session);
        if (parameters >= 2) sqlite3_bind_text(stmt, 2, account.c_str(), -1, SQLITE_STATIC);
        int rows = 0, rc = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                if (rows == 0 && c == 0 && first && text) *first = text;
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? rows : -1;
    }
    bool open() const { return db_ != nullptr; }
    sqlite3_int64 last_row() const { return sqlite3_last_insert_rowid(db_); }

    std::string account;
    sqlite3_int64 session = 0;

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || sodium_init() < 0) return 2;
    Server server(argv[1]);
    server.account = argv[2];
    std::string hash;
    if (!server.open() || server.run("SELECT value FROM srv_meta WHERE key = 'format'") != 1 ||
        server.run("SELECT password_hash FROM srv_account WHERE name = ?2", &hash) != 1)
        return 1;
    if (crypto_pwhash_str_verify(hash.c_str(), argv[3], std::strlen(argv[3])) != 0) {
        std::fprintf(stderr, "the password does not match\n");
        return 1;
    }
    if (server.run("SELECT expires_at FROM srv_password_expiry WHERE account = ?2") < 0) return 1;
    const std::string record =
        "INSERT INTO srv_session (username, osuser, machine, program, logon_time, process) "
        "VALUES (?2, 'bench', 'bench', 'nuvra', datetime('now'), '" +
        std::to_string(::getpid()) + "')";
    if (server.run(record.c_str()) != 0) return 1;
    server.session = server.last_row();

    int found = 0;
    for (const char* question : kQuestions) {
        const int rows = server.run(question);
        if (rows < 0) return 1;
        found += rows;
    }
    std::string user_id;
    if (server.run(kRegistered, &user_id) != 1) return 1;
    if (server.run("INSERT OR REPLACE INTO srv_session_setting (session_id, name, value) "
                   "VALUES (?1, 'timed_statistics', 'TRUE')") != 0 ||
        server.run("DELETE FROM srv_session_setting WHERE session_id = ?1") != 0 ||
        server.run("DELETE FROM srv_session WHERE session_id = ?1") != 0)
        return 1;
    std::printf("rows %d user %s\n", found, user_id.c_str());
    return 0;
}
