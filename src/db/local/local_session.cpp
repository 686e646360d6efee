#include "db/local/local_session.hpp"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <charconv>

#include "db/local/dictionary_views.hpp"
#include "db/local/local_server_file.hpp"
#include "db/local/servers_directory.hpp"
#include "db/oracle_errors.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

constexpr int kLargestValue = 16 * 1024 * 1024;  // bytes of one text, blob or row
constexpr int kLongestStatement = 1024 * 1024;   // bytes of one statement's text
constexpr int kProgressSteps = 10000;            // virtual machine steps between clock checks
constexpr std::size_t kKeptTranslations = 256;   // translated texts kept per session

std::string os_user() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
    return std::to_string(geteuid());
}

std::string host_name() {
    std::array<char, 256> buf{};
    if (gethostname(buf.data(), buf.size() - 1) != 0) return "localhost";
    return buf.data();
}

// Sets the engine's own statements free of the authorizer for their lifetime.
class Trusted {
  public:
    explicit Trusted(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~Trusted() { flag_ = before_; }
    Trusted(const Trusted&) = delete;
    Trusted& operator=(const Trusted&) = delete;

  private:
    bool& flag_;
    bool before_;
};

Value column_value(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return std::int64_t{sqlite3_column_int64(stmt, i)};
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, i);
        case SQLITE_NULL:
            return std::monostate{};
        default:
            return column_text(stmt, i);
    }
}

void bind_value(sqlite3_stmt* stmt, int index, const Value& value) {
    if (const auto* s = std::get_if<std::string>(&value))
        bind_text(stmt, index, *s);
    else if (const auto* i = std::get_if<std::int64_t>(&value))
        sqlite3_bind_int64(stmt, index, *i);
    else if (const auto* d = std::get_if<double>(&value))
        sqlite3_bind_double(stmt, index, *d);
    else
        sqlite3_bind_null(stmt, index);
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The session's record and its settings, as when it ends.
void end_session(sqlite3* db, std::int64_t id) {
    for (const char* sql : {"DELETE FROM srv_session_setting WHERE session_id = ?",
                            "DELETE FROM srv_session WHERE session_id = ?"}) {
        if (auto del = prepare(db, sql)) {
            sqlite3_bind_int64(del.get(), 1, id);
            sqlite3_step(del.get());
        }
    }
}

bool is_view(sqlite3* db, const std::string& name) {
    auto stmt = prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ?");
    if (!stmt) return false;
    bind_text(stmt.get(), 1, name);
    return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

// "no such column: u.x" -> "X", as Oracle names the identifier it did not find.
std::string missing_name(const std::string& message) {
    const auto colon = message.rfind(": ");
    std::string name = colon == std::string::npos ? message : message.substr(colon + 2);
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(0, dot + 1);
    return upper(name);
}

}  // namespace

LocalSession::LocalSession(SqliteDb db) : db_(std::move(db)) {}

LocalSession::~LocalSession() { disconnect(); }

std::expected<std::unique_ptr<LocalSession>, DbError> LocalSession::open(SqliteDb db,
                                                                         std::string username,
                                                                         std::string privilege,
                                                                         std::string warning) {
    std::unique_ptr<LocalSession> session(new LocalSession(std::move(db)));
    sqlite3* handle = session->db_.get();
    session->context_.username = std::move(username);
    session->context_.privilege = std::move(privilege);
    session->warning_ = std::move(warning);
    session->context_.terminal = host_name();
    if (!register_oracle_functions(handle, &session->context_))
        return std::unexpected(ora::internal("functions"));
    sqlite3_set_authorizer(handle, &LocalSession::authorize, session.get());
    // One statement may not hold the server file for the others for long.
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, kLargestValue);
    sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, kLongestStatement);
    sqlite3_progress_handler(handle, kProgressSteps, &LocalSession::progress, session.get());
    // Oracle's LIKE tells upper from lower case.
    sqlite3_exec(handle, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    session->data_version_ = prepare(handle, "PRAGMA data_version");

    auto insert = prepare(handle,
                          "INSERT INTO srv_session (username, osuser, machine, program, "
                          "logon_time, process) VALUES (?, ?, ?, 'nuvra', datetime('now'), ?)");
    if (!insert) return std::unexpected(session->error_from_sqlite(sqlite3_errcode(handle)));
    bind_text(insert.get(), 1, session->context_.username);
    bind_text(insert.get(), 2, os_user());
    bind_text(insert.get(), 3, session->context_.terminal);
    bind_text(insert.get(), 4, this_process());
    if (const int rc = sqlite3_step(insert.get()); rc != SQLITE_DONE) {
        session->db_.reset();  // nothing was recorded, so nothing to end
        if (rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN || rc == SQLITE_IOERR ||
            rc == SQLITE_FULL || rc == SQLITE_PERM)
            return std::unexpected(
                ora::oracle_not_available("Local server: the server file cannot be written"));
        if (rc == SQLITE_BUSY) return std::unexpected(ora::resource_busy());
        return std::unexpected(
            ora::oracle_not_available("Local server: the server file is damaged"));
    }
    session->context_.session_id = sqlite3_last_insert_rowid(handle);
    session->end_dead_sessions();
    return session;
}

// As a server's process monitor does: the sessions of client processes on
// this machine that are gone end now.
void LocalSession::end_dead_sessions() {
    auto find = prepare(db_.get(),
                        "SELECT session_id, process FROM srv_session WHERE machine = ? AND "
                        "process IS NOT NULL AND session_id <> ?");
    if (!find) return;
    bind_text(find.get(), 1, context_.terminal);
    sqlite3_bind_int64(find.get(), 2, context_.session_id);
    std::vector<std::int64_t> dead;
    while (sqlite3_step(find.get()) == SQLITE_ROW) {
        long pid = 0;
        const std::string process = column_text(find.get(), 1);
        std::from_chars(process.data(), process.data() + process.size(), pid);
        if (!process_alive(pid)) dead.push_back(sqlite3_column_int64(find.get(), 0));
    }
    find.reset();
    for (const auto id : dead) end_session(db_.get(), id);
}

std::uintptr_t LocalSession::handle() const { return reinterpret_cast<std::uintptr_t>(db_.get()); }

void LocalSession::disconnect() {
    if (!db_) return;
    trusted_ = true;
    data_version_.reset();
    end_session(db_.get(), context_.session_id);
    db_.reset();
}

// SQLite makes and drops tables inside a transaction, so one unit covers an
// installation whole.
bool LocalSession::begin_work() {
    if (!db_ || !sqlite3_get_autocommit(db_.get())) return false;
    Trusted trusted(trusted_);
    return sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::expected<void, DbError> LocalSession::end_work(bool commit) {
    if (!db_) return std::unexpected(ora::not_connected());
    sqlite3* db = db_.get();
    // A full or failing file can make SQLite take the unit back by itself.
    if (sqlite3_get_autocommit(db)) {
        if (commit) return std::unexpected(ora::internal("the unit of work was taken back"));
        return {};
    }
    Trusted trusted(trusted_);
    if (const int rc = sqlite3_exec(db, commit ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
        rc != SQLITE_OK) {
        const DbError error = error_from_sqlite(rc);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return std::unexpected(error);
    }
    return {};
}

std::expected<std::vector<Row>, DbError> LocalSession::query(const std::string& sql,
                                                             const std::vector<Value>& binds,
                                                             std::size_t max_rows) {
    return run(sql, binds, max_rows, nullptr);
}

std::expected<long, DbError> LocalSession::execute(const std::string& sql) {
    long changes = 0;
    auto rows = run(sql, {}, 0, &changes);
    if (!rows) return std::unexpected(rows.error());
    return changes;
}

std::expected<const Statement*, DbError> LocalSession::translated(const std::string& sql) {
    if (const auto it = translations_.find(sql); it != translations_.end()) return &it->second;
    auto statement = translate(sql);
    if (!statement) return std::unexpected(statement.error());
    if (translations_.size() >= kKeptTranslations) translations_.clear();
    return &translations_.emplace(sql, std::move(*statement)).first->second;
}

std::expected<std::vector<Row>, DbError> LocalSession::run(const std::string& sql,
                                                           const std::vector<Value>& binds,
                                                           std::size_t max_rows, long* changes) {
    if (!db_) return std::unexpected(ora::not_connected());
    auto statement = translated(sql);
    if (!statement) return std::unexpected(statement.error());
    if ((*statement)->kind != StatementKind::sqlite) {
        if (!binds.empty()) return std::unexpected(ora::illegal_variable());
        if (auto done = run_command(**statement); !done) return std::unexpected(done.error());
        return std::vector<Row>{};
    }
    if (auto rights = refresh_rights(false); !rights) return std::unexpected(rights.error());

    sqlite3* db = db_.get();
    access_.begin();
    trusted_ = false;
    timed_out_ = false;
    deadline_ = std::chrono::steady_clock::now() + call_limit_;
    struct Restore {
        LocalSession& s;
        ~Restore() {
            s.trusted_ = true;
            s.deadline_.reset();
        }
    } restore{*this};

    // Rights are read again when the server file changed since they were
    // read. A query learns that from its own read; anything else looks first.
    SqliteStmt stmt;
    int first = SQLITE_OK;
    for (int attempt = 0; attempt < 2; ++attempt) {
        access_.begin();
        stmt = prepare(db, (*statement)->sqlite_sql);
        auto refused = stmt ? access_.after_prepare() : std::nullopt;
        const int rc = sqlite3_errcode(db);
        if (!stmt || refused) {
            // A refusal may rest on rights taken away since: look again.
            if (attempt == 0 && (refused || access_.denied())) {
                auto reread = refresh_rights(true);
                if (!reread) return std::unexpected(reread.error());
                if (*reread) continue;
            }
            if (refused) return std::unexpected(*refused);
            if (rc == SQLITE_OK) return std::unexpected(ora::invalid_statement());  // only comments
            return std::unexpected(error_from_sqlite(rc));
        }
        const auto wanted = static_cast<std::size_t>(sqlite3_bind_parameter_count(stmt.get()));
        if (binds.size() < wanted) return std::unexpected(ora::not_all_bound());
        if (binds.size() > wanted) return std::unexpected(ora::illegal_variable());
        for (std::size_t i = 0; i < binds.size(); ++i)
            bind_value(stmt.get(), static_cast<int>(i + 1), binds[i]);
        if (!sqlite3_stmt_readonly(stmt.get())) {
            auto reread = refresh_rights(true);
            if (!reread) return std::unexpected(reread.error());
            if (*reread && attempt == 0) continue;
            break;
        }
        first = sqlite3_step(stmt.get());
        if (seen_version() == rights_version_ || attempt == 1) break;
        stmt.reset();
        if (auto reread = refresh_rights(false); !reread) return std::unexpected(reread.error());
        first = SQLITE_OK;
    }

    if (access_.changes().empty()) return step_all(stmt.get(), max_rows, changes, first);
    // A statement that makes or drops objects and the record of their owners
    // stand or fall together.
    trusted_ = true;
    if (sqlite3_exec(db, "SAVEPOINT nuvra_objects", nullptr, nullptr, nullptr) != SQLITE_OK)
        return std::unexpected(error_from_sqlite(sqlite3_errcode(db)));
    trusted_ = false;
    auto rows = step_all(stmt.get(), max_rows, changes, first);
    stmt.reset();
    std::expected<void, DbError> recorded;
    if (rows) recorded = record_changes();
    trusted_ = true;
    rights_stale_ = true;
    if (!rows || !recorded)
        sqlite3_exec(db, "ROLLBACK TO nuvra_objects", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "RELEASE nuvra_objects", nullptr, nullptr, nullptr);
    if (!recorded) return std::unexpected(recorded.error());
    return rows;
}

std::expected<std::vector<Row>, DbError> LocalSession::step_all(sqlite3_stmt* stmt,
                                                                std::size_t max_rows, long* changes,
                                                                int first) {
    sqlite3* db = db_.get();
    const auto before = sqlite3_total_changes64(db);
    std::vector<Row> rows;
    const int columns = sqlite3_column_count(stmt);
    for (int rc = first;; rc = SQLITE_OK) {
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return std::unexpected(error_from_sqlite(rc));
        if (changes) continue;  // a statement: run it to its end
        if (rows.size() >= max_rows) break;
        Row row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) row.push_back(column_value(stmt, c));
        rows.push_back(std::move(row));
    }
    if (changes) *changes = static_cast<long>(sqlite3_total_changes64(db) - before);
    return rows;
}

// Records who owns what the statement made, and checks that a new view reads
// nothing its maker may not read himself.
std::expected<void, DbError> LocalSession::record_changes() {
    const auto made = access_.changes();
    sqlite3* db = db_.get();
    Trusted trusted(trusted_);
    for (const auto& change : made) {
        const char* sql[] = {"DELETE FROM srv_object_grant WHERE object = ?",
                             "DELETE FROM srv_object WHERE name = ?"};
        for (const char* text : sql) {
            auto stmt = prepare(db, text);
            if (!stmt) return std::unexpected(error_from_sqlite(sqlite3_errcode(db)));
            bind_text(stmt.get(), 1, change.name);
            if (sqlite3_step(stmt.get()) != SQLITE_DONE)
                return std::unexpected(error_from_sqlite(sqlite3_errcode(db)));
        }
        if (!change.created) continue;
        auto insert = prepare(db, "INSERT INTO srv_object (name, owner) VALUES (?, ?)");
        if (!insert) return std::unexpected(error_from_sqlite(sqlite3_errcode(db)));
        bind_text(insert.get(), 1, change.name);
        bind_text(insert.get(), 2, context_.username);
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            return std::unexpected(error_from_sqlite(sqlite3_errcode(db)));
    }
    access_.record(made);
    for (const auto& change : made) {
        if (!change.created || !is_view(db, change.name)) continue;
        access_.begin();
        trusted_ = false;
        SqliteStmt probe = prepare(db, "SELECT * FROM \"" + change.name + "\"");
        const bool readable = probe && !access_.after_prepare();
        trusted_ = true;
        if (!readable) return std::unexpected(ora::insufficient_privileges());
    }
    return {};
}

std::int64_t LocalSession::seen_version() {
    unsigned version = 0;
    sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

std::expected<bool, DbError> LocalSession::refresh_rights(bool look) {
    Trusted trusted(trusted_);
    sqlite3* db = db_.get();
    if (look && data_version_) {  // a read of the file as it is now
        sqlite3_step(data_version_.get());
        sqlite3_reset(data_version_.get());
    }
    if (!rights_stale_ && seen_version() == rights_version_) return false;
    // Read in one transaction, so that the version is the one they were read at.
    // Inside a unit of work (an installation) the unit's own transaction
    // serves; committing here would end the unit half-way.
    const bool own = sqlite3_get_autocommit(db) != 0;
    if (own) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    auto rights = load_account_rights(db, context_.username);
    if (rights && context_.privilege == "SYSDBA") rights->dba = true;  // SYSDBA acts as a DBA
    const auto version = seen_version();
    if (own) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (!rights) return std::unexpected(rights.error());
    access_.set_rights(std::move(*rights));
    rights_version_ = version;
    rights_stale_ = false;
    return true;
}

int LocalSession::progress(void* self) {
    auto* session = static_cast<LocalSession*>(self);
    if (!session->deadline_ || std::chrono::steady_clock::now() < *session->deadline_) return 0;
    session->timed_out_ = true;
    return 1;
}

std::expected<void, DbError> LocalSession::run_command(const Statement& s) {
    sqlite3* db = db_.get();
    switch (s.kind) {
        case StatementKind::alter_session:
            return remember_settings(s);
        case StatementKind::commit:
        case StatementKind::rollback:
            return {};
        case StatementKind::create_public_synonym:
        case StatementKind::drop_public_synonym:
            break;
        case StatementKind::sqlite:
            return std::unexpected(ora::invalid_statement());
    }
    if (auto rights = refresh_rights(true); !rights) return std::unexpected(rights.error());
    if (!access_.rights().dba) return std::unexpected(ora::insufficient_privileges());
    Trusted trusted(trusted_);
    SqliteStmt stmt;
    if (s.kind == StatementKind::drop_public_synonym) {
        stmt = prepare(db, "DELETE FROM srv_synonym WHERE synonym_name = ?");
        if (stmt) bind_text(stmt.get(), 1, s.synonym);
    } else {
        stmt = prepare(db, s.or_replace
                               ? "INSERT OR REPLACE INTO srv_synonym (synonym_name, table_owner, "
                                 "table_name) VALUES (?, ?, ?)"
                               : "INSERT INTO srv_synonym (synonym_name, table_owner, "
                                 "table_name) VALUES (?, ?, ?)");
        if (stmt) {
            bind_text(stmt.get(), 1, s.synonym);
            if (s.table_owner.empty())
                sqlite3_bind_null(stmt.get(), 2);
            else
                bind_text(stmt.get(), 2, s.table_owner);
            bind_text(stmt.get(), 3, s.table_name);
        }
    }
    if (!stmt) return std::unexpected(error_from_sqlite(sqlite3_errcode(db)));
    if (const int rc = sqlite3_step(stmt.get()); rc != SQLITE_DONE) {
        if (rc == SQLITE_CONSTRAINT) return std::unexpected(ora::name_in_use());
        return std::unexpected(error_from_sqlite(rc));
    }
    if (s.kind == StatementKind::drop_public_synonym && sqlite3_changes(db) == 0)
        return std::unexpected(ora::no_such_public_synonym());
    return {};
}

// Kept per session on the server, so that v$parameter shows this session's
// values as Oracle's does.
std::expected<void, DbError> LocalSession::remember_settings(const Statement& s) {
    Trusted trusted(trusted_);
    auto stmt = prepare(db_.get(),
                        "INSERT OR REPLACE INTO srv_session_setting (session_id, name, value) "
                        "VALUES (?, ?, ?)");
    if (!stmt) return std::unexpected(error_from_sqlite(sqlite3_errcode(db_.get())));
    for (const auto& [name, value] : s.settings) {
        sqlite3_reset(stmt.get());
        sqlite3_bind_int64(stmt.get(), 1, context_.session_id);
        bind_text(stmt.get(), 2, lower(name));
        bind_text(stmt.get(), 3, value);
        if (const int rc = sqlite3_step(stmt.get()); rc != SQLITE_DONE)
            return std::unexpected(error_from_sqlite(rc));
    }
    return {};
}

int LocalSession::authorize(void* self, int action, const char* a, const char* b, const char*,
                            const char* view) {
    auto* session = static_cast<LocalSession*>(self);
    if (session->trusted_) return SQLITE_OK;
    return session->access_.decide(action, a ? a : "", b ? b : "", view ? view : "");
}

DbError LocalSession::error_from_sqlite(int rc) {
    const std::string message = db_ ? sqlite3_errmsg(db_.get()) : std::string();
    // A refusal also shows as a failed virtual table or function.
    if (!trusted_ && access_.denied()) return *access_.denied();
    if (rc == SQLITE_AUTH) return ora::insufficient_privileges();
    if (rc == SQLITE_INTERRUPT) return timed_out_ ? ora::call_limit_exceeded() : ora::user_cancel();
    if (rc == SQLITE_TOOBIG) return ora::value_too_large();
    if (message.starts_with("ORA-")) {
        long code = 0;
        std::from_chars(message.data() + 4, message.data() + message.size(), code);
        return ora::make(code, message);
    }
    switch (rc) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ora::resource_busy();
        case SQLITE_CONSTRAINT:
            return message.find("NOT NULL") != std::string::npos ? ora::cannot_insert_null()
                                                                 : ora::unique_violated();
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_PERM:
            return ora::oracle_not_available("Local server: the server file cannot be written");
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return ora::oracle_not_available("Local server: the server file is damaged");
        default:
            break;
    }
    if (message.starts_with("no such table") || message.starts_with("no such view"))
        return ora::table_not_found();
    if (message.starts_with("no such column") || message.starts_with("no such function"))
        return ora::invalid_identifier(missing_name(message));
    if (message.find("already exists") != std::string::npos) return ora::name_in_use();
    if (message.find("syntax error") != std::string::npos ||
        message.find("incomplete input") != std::string::npos)
        return ora::invalid_statement();
    return ora::internal(message);
}

}  // namespace nuvra::db
