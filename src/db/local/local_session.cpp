#include "db/local/local_session.hpp"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <charconv>

#include "db/local/dictionary_views.hpp"
#include "db/local/local_server_file.hpp"
#include "db/oracle_errors.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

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
                                                                         std::string username) {
    std::unique_ptr<LocalSession> session(new LocalSession(std::move(db)));
    sqlite3* handle = session->db_.get();
    session->context_.username = std::move(username);
    session->context_.terminal = host_name();
    if (!register_oracle_functions(handle, &session->context_))
        return std::unexpected(ora::internal("functions"));
    sqlite3_set_authorizer(handle, &LocalSession::authorize, session.get());
    // Oracle's LIKE tells upper from lower case.
    sqlite3_exec(handle, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);

    auto insert = prepare(handle,
                          "INSERT INTO srv_session (username, osuser, machine, program, "
                          "logon_time) VALUES (?, ?, ?, 'nuvra', datetime('now'))");
    if (!insert) return std::unexpected(session->error_from_sqlite(sqlite3_errcode(handle)));
    bind_text(insert.get(), 1, session->context_.username);
    bind_text(insert.get(), 2, os_user());
    bind_text(insert.get(), 3, session->context_.terminal);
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
    return session;
}

std::uintptr_t LocalSession::handle() const { return reinterpret_cast<std::uintptr_t>(db_.get()); }

void LocalSession::disconnect() {
    if (!db_) return;
    {
        Trusted trusted(trusted_);
        for (const char* sql : {"DELETE FROM srv_session_setting WHERE session_id = ?",
                                "DELETE FROM srv_session WHERE session_id = ?"}) {
            if (auto del = prepare(db_.get(), sql)) {
                sqlite3_bind_int64(del.get(), 1, context_.session_id);
                sqlite3_step(del.get());
            }
        }
    }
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

std::expected<std::vector<Row>, DbError> LocalSession::run(const std::string& sql,
                                                           const std::vector<Value>& binds,
                                                           std::size_t max_rows, long* changes) {
    if (!db_) return std::unexpected(ora::not_connected());
    auto statement = translate(sql);
    if (!statement) return std::unexpected(statement.error());
    if (statement->kind != StatementKind::sqlite) {
        if (!binds.empty()) return std::unexpected(ora::illegal_variable());
        if (auto done = run_command(*statement); !done) return std::unexpected(done.error());
        return std::vector<Row>{};
    }
    if (auto rights = load_rights(); !rights) return std::unexpected(rights.error());
    // Named views are checked here too: SQLite's authorizer does not name the
    // view when a query reads no column of it (count(*)).
    for (const auto& view : statement->views)
        if (revoked_views_.contains(view)) return std::unexpected(ora::table_not_found());

    sqlite3* db = db_.get();
    const auto before = sqlite3_total_changes64(db);
    trusted_ = false;
    engine_named_ = statement->names_engine_table;
    denied_.reset();
    struct Restore {
        bool& flag;
        ~Restore() { flag = true; }
    } restore{trusted_};

    SqliteStmt stmt = prepare(db, statement->sqlite_sql);
    if (!stmt) {
        const int rc = sqlite3_errcode(db);
        if (rc == SQLITE_OK) return std::unexpected(ora::invalid_statement());  // only comments
        return std::unexpected(error_from_sqlite(rc));
    }
    const auto wanted = static_cast<std::size_t>(sqlite3_bind_parameter_count(stmt.get()));
    if (binds.size() < wanted) return std::unexpected(ora::not_all_bound());
    if (binds.size() > wanted) return std::unexpected(ora::illegal_variable());
    for (std::size_t i = 0; i < binds.size(); ++i)
        bind_value(stmt.get(), static_cast<int>(i + 1), binds[i]);

    std::vector<Row> rows;
    const int columns = sqlite3_column_count(stmt.get());
    for (;;) {
        const int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return std::unexpected(error_from_sqlite(rc));
        if (changes) continue;  // a statement: run it to its end
        if (rows.size() >= max_rows) break;
        Row row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) row.push_back(column_value(stmt.get(), c));
        rows.push_back(std::move(row));
    }
    if (changes) *changes = static_cast<long>(sqlite3_total_changes64(db) - before);
    return rows;
}

std::expected<void, DbError> LocalSession::run_command(const Statement& s) {
    Trusted trusted(trusted_);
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
    if (!holds_role("DBA")) return std::unexpected(ora::insufficient_privileges());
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

std::expected<void, DbError> LocalSession::load_rights() {
    Trusted trusted(trusted_);
    auto stmt = prepare(db_.get(), "SELECT view_key FROM srv_view_revoke WHERE account = ?");
    if (!stmt) return std::unexpected(error_from_sqlite(sqlite3_errcode(db_.get())));
    bind_text(stmt.get(), 1, context_.username);
    revoked_views_.clear();
    int rc = 0;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        revoked_views_.insert(column_text(stmt.get(), 0));
    if (rc != SQLITE_DONE) return std::unexpected(error_from_sqlite(rc));
    return {};
}

bool LocalSession::holds_role(const std::string& role) {
    Trusted trusted(trusted_);
    auto stmt = prepare(db_.get(), "SELECT 1 FROM srv_role_grant WHERE account = ? AND role = ?");
    if (!stmt) return false;
    bind_text(stmt.get(), 1, context_.username);
    bind_text(stmt.get(), 2, role);
    return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

int LocalSession::authorize(void* self, int action, const char* a, const char* b, const char*,
                            const char* view) {
    auto* session = static_cast<LocalSession*>(self);
    if (session->trusted_) return SQLITE_OK;
    return session->authorize(action, a ? a : "", b ? b : "", view);
}

int LocalSession::authorize(int action, const char* a, const char* b, const char* view) {
    auto deny = [this](DbError error) {
        denied_ = std::move(error);
        return SQLITE_DENY;
    };
    auto readable = [this](const DictionaryView& v) {
        return !revoked_views_.contains(std::string(v.key));
    };
    switch (action) {
        case SQLITE_READ:
            if (const auto* v = find_dictionary_view_by_sqlite_name(a))
                return readable(*v) ? SQLITE_OK : deny(ora::table_not_found());
            if (view) {
                if (const auto* v = find_dictionary_view_by_sqlite_name(view))
                    return readable(*v) ? SQLITE_OK : deny(ora::table_not_found());
            }
            if (!is_engine_object(a) || upper(a) == "DUAL") return SQLITE_OK;
            // Reading no column of a dictionary view (count(*)) comes without the
            // view's name; its rights were checked against the statement's views.
            if (!view && !*b && !engine_named_) return SQLITE_OK;
            return deny(ora::table_not_found());
        case SQLITE_CREATE_VIEW:
        case SQLITE_CREATE_TEMP_VIEW:
            return engine_named_ || is_engine_object(a) ? deny(ora::insufficient_privileges())
                                                        : SQLITE_OK;
        case SQLITE_SELECT:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
        case SQLITE_CREATE_TABLE:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_VIEW:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_TEMP_VIEW:
            return is_engine_object(a) ? deny(ora::insufficient_privileges()) : SQLITE_OK;
        case SQLITE_CREATE_INDEX:
        case SQLITE_DROP_INDEX:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_DROP_TEMP_INDEX:
        case SQLITE_ALTER_TABLE:
            return is_engine_object(a) || is_engine_object(b) ? deny(ora::insufficient_privileges())
                                                              : SQLITE_OK;
        default:
            // Triggers, pragmas, attaching files, transactions and the rest are
            // the engine's business, not a session's.
            return deny(ora::insufficient_privileges());
    }
}

DbError LocalSession::error_from_sqlite(int rc) {
    const std::string message = db_ ? sqlite3_errmsg(db_.get()) : std::string();
    if (rc == SQLITE_AUTH) return denied_.value_or(ora::insufficient_privileges());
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
