#include "db/local/local_session.hpp"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <charconv>
#include <map>

#include "db/local/access_rules.hpp"
#include "db/local/bounded_functions.hpp"
#include "db/local/dictionary_tables.hpp"
#include "db/local/local_server_file.hpp"
#include "db/local/pattern_functions.hpp"
#include "db/local/search_functions.hpp"
#include "db/local/servers_directory.hpp"
#include "db/oracle_errors.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

constexpr int kLargestValue = 16 * 1024 * 1024;  // bytes of one text, blob or row
constexpr int kLongestStatement = 1024 * 1024;   // bytes of one statement's text
constexpr int kLongestPattern = 4000;            // bytes of one LIKE pattern
// Bytes SQLite may hold in this process at once: no statement takes the
// machine's memory, whatever it builds.
constexpr sqlite3_int64 kHeapLimit = 512LL * 1024 * 1024;
constexpr std::size_t kLongestSetting = 4000;  // bytes of one ALTER SESSION value
constexpr int kMostSettings = 64;              // distinct ALTER SESSION names per session
// Virtual machine steps between clock checks. One step can take a function
// call over a 16 MB value (up to a quarter of a second), and a row of a
// simple loop is a handful of steps.
constexpr int kProgressSteps = 10;
constexpr std::size_t kKeptTranslations = 256;  // translated texts kept per session
constexpr int kAttempts = 3;                    // prepares of one statement at most

std::string os_user() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
    return std::to_string(geteuid());
}

std::string host_name() {
    std::array<char, 256> buf{};
    if (gethostname(buf.data(), buf.size() - 1) != 0) return "localhost";
    return buf.data();
}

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

// A statement SQLite never prepares again by itself: each prepare is judged.
SqliteStmt prepare_unrepeated(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    return SqliteStmt(stmt);
}

// One step with the specific error, which the legacy interface gives only
// from a reset.
int step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    return rc == SQLITE_ERROR ? sqlite3_reset(stmt) : rc;
}

// The lower-case names of the schema's tables, views and indexes, with
// whether each is a view.
std::map<std::string, bool> schema_objects(sqlite3* db) {
    std::map<std::string, bool> names;
    auto stmt = prepare(db,
                        "SELECT name, type = 'view' FROM sqlite_master "
                        "WHERE type IN ('table', 'view', 'index')");
    while (stmt && sqlite3_step(stmt.get()) == SQLITE_ROW)
        names.emplace(lower(column_text(stmt.get(), 0)), sqlite3_column_int(stmt.get(), 1) != 0);
    return names;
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
    AccessCheck::Off off(session->access_);
    if (!register_oracle_functions(handle, &session->context_) ||
        !session->dictionary_.attach(handle, session->access_))
        return std::unexpected(ora::internal("functions"));
    sqlite3_set_authorizer(handle, &LocalSession::authorize, session.get());
    // One statement may not hold the server file for the others for long.
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, kLargestValue);
    sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, kLongestStatement);
    sqlite3_limit(handle, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, kLongestPattern);
    const sqlite3_int64 heap = sqlite3_hard_heap_limit64(-1);
    if (heap == 0 || heap > kHeapLimit) sqlite3_hard_heap_limit64(kHeapLimit);
    // Sorts, temporary tables and the rows of a recursive query stay in
    // memory under that cap: one statement cannot write gigabytes to the
    // temporary directory, and fails with ORA-04030 once it holds too much.
    sqlite3_exec(handle, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    // Oracle's LIKE tells upper from lower case.
    if (!register_bounded_functions(handle) ||
        !register_pattern_functions(handle, session->deadline_, false) ||
        !register_search_functions(handle, session->deadline_))
        return std::unexpected(ora::internal("functions"));
    sqlite3_progress_handler(handle, kProgressSteps, &LocalSession::progress, session.get());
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
    AccessCheck::Off off(access_);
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
    AccessCheck::Off off(access_);
    data_version_.reset();
    end_session(db_.get(), context_.session_id);
    dictionary_.release();
    db_.reset();
}

// SQLite makes and drops tables inside a transaction, so one unit covers an
// installation whole.
bool LocalSession::begin_work() {
    if (!db_ || !sqlite3_get_autocommit(db_.get())) return false;
    AccessCheck::Off off(access_);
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
    AccessCheck::Off off(access_);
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

// SQLite does not prepare a statement again by itself when another session
// changed the schema since it was prepared (the legacy interface): the
// statement fails before it ran, and is prepared and judged anew here.
std::expected<std::vector<Row>, DbError> LocalSession::run(const std::string& sql,
                                                           const std::vector<Value>& binds,
                                                           std::size_t max_rows, long* changes) {
    for (int attempt = 1;; ++attempt) {
        schema_changed_ = false;
        auto rows = run_once(sql, binds, max_rows, changes);
        if (rows || !schema_changed_ || attempt >= kAttempts) return rows;
    }
}

std::expected<std::vector<Row>, DbError> LocalSession::run_once(const std::string& sql,
                                                                const std::vector<Value>& binds,
                                                                std::size_t max_rows,
                                                                long* changes) {
    if (!db_) return std::unexpected(ora::not_connected());
    // Before anything reads the text, so that a huge one costs nothing.
    if (sql.size() > static_cast<std::size_t>(kLongestStatement))
        return std::unexpected(ora::value_too_large());
    auto statement = translated(sql);
    if (!statement) return std::unexpected(statement.error());
    if ((*statement)->kind != StatementKind::sqlite) {
        if (!binds.empty()) return std::unexpected(ora::illegal_variable());
        if (auto done = run_command(**statement); !done) return std::unexpected(done.error());
        return std::vector<Row>{};
    }
    if (auto rights = refresh_rights(false); !rights) return std::unexpected(rights.error());

    sqlite3* db = db_.get();
    deadline_.start(call_limit_);
    struct Restore {
        LocalSession& s;
        ~Restore() {
            s.deadline_.stop();
            s.access_.finish();
        }
    } restore{*this};

    // Rights are read again when the server file changed since they were
    // read. A query learns that from its own read; anything else looks first.
    SqliteStmt stmt;
    int first = SQLITE_OK;
    for (int attempt = 0;; ++attempt) {
        const bool last = attempt >= kAttempts - 1;
        access_.begin();
        stmt = prepare_unrepeated(db, (*statement)->sqlite_sql);
        const int rc = sqlite3_errcode(db);
        const auto refused = access_.judge();
        if (!stmt || refused) {
            // A refusal may rest on rights taken away since: look again.
            if (!last && refused) {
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
            if (*reread && !last) continue;
            break;
        }
        first = step(stmt.get());
        if (seen_version() == rights_version_ || last) break;
        stmt.reset();
        if (auto reread = refresh_rights(false); !reread) return std::unexpected(reread.error());
        first = SQLITE_OK;
    }

    if (access_.changes().empty()) return step_all(stmt.get(), max_rows, changes, first);
    // A statement that makes, drops or renames objects and the record of
    // their owners stand or fall together.
    std::map<std::string, bool> before;
    {
        AccessCheck::Off off(access_);
        before = schema_objects(db);
        if (sqlite3_exec(db, "SAVEPOINT nuvra_objects", nullptr, nullptr, nullptr) != SQLITE_OK)
            return std::unexpected(error_from_sqlite(sqlite3_errcode(db)));
    }
    auto rows = step_all(stmt.get(), max_rows, changes, first);
    stmt.reset();
    std::expected<void, DbError> recorded;
    if (rows) recorded = record_changes(before);
    rights_stale_ = true;
    AccessCheck::Off off(access_);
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
        if (rc == SQLITE_OK) rc = step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc == SQLITE_SCHEMA) schema_changed_ = true;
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

// Records who owns what the statement made, drops the records of what it
// dropped, moves them with what it renamed, and checks that a new view reads
// nothing its maker may not read himself. Judged by the schema before and
// after: CREATE ... IF NOT EXISTS of an existing object makes nothing, and
// DROP TABLE drops the table's indexes too.
std::expected<void, DbError> LocalSession::record_changes(
    const std::map<std::string, bool>& before) {
    sqlite3* db = db_.get();
    std::vector<ObjectChange> made;
    std::vector<std::string> views;
    std::string renamed_from;
    std::string renamed_to;
    {
        AccessCheck::Off off(access_);
        const auto after = schema_objects(db);
        for (const auto& change : access_.changes())
            if (change.kind == ObjectChange::Kind::renamed && !after.contains(change.name))
                renamed_from = change.name;
        auto run_bound = [&](const char* sql, const std::vector<std::string>& args) {
            auto stmt = prepare(db, sql);
            if (!stmt) return false;
            for (std::size_t i = 0; i < args.size(); ++i)
                bind_text(stmt.get(), static_cast<int>(i + 1), args[i]);
            return sqlite3_step(stmt.get()) == SQLITE_DONE;
        };
        for (const auto& [name, is_view] : after) {
            if (before.contains(name) || is_reserved_name(name)) continue;
            if (!renamed_from.empty() && !is_view) {
                renamed_to = name;
                continue;
            }
            made.push_back({name});
            if (is_view) views.push_back(name);
        }
        for (const auto& [name, is_view] : before)
            if (!after.contains(name) && name != renamed_from)
                made.push_back({name, ObjectChange::Kind::dropped});
        bool ok = true;
        if (!renamed_from.empty()) {
            if (auto refused = refuse_object_name(renamed_to, access_.rights()))
                return std::unexpected(*refused);
            ok = run_bound("UPDATE srv_object SET name = ? WHERE name = ?",
                           {renamed_to, renamed_from}) &&
                 run_bound("UPDATE srv_object_grant SET object = ? WHERE object = ?",
                           {renamed_to, renamed_from});
        }
        for (const auto& change : made) {
            ok = ok && run_bound("DELETE FROM srv_object_grant WHERE object = ?", {change.name}) &&
                 run_bound("DELETE FROM srv_object WHERE name = ?", {change.name}) &&
                 (change.kind != ObjectChange::Kind::created ||
                  run_bound("INSERT INTO srv_object (name, owner) VALUES (?, ?)",
                            {change.name, context_.username}));
        }
        if (!ok) return std::unexpected(error_from_sqlite(sqlite3_errcode(db)));
    }
    access_.record(made);
    if (!renamed_from.empty()) access_.rename(renamed_from, renamed_to);
    for (const auto& view : views) {
        std::string quoted;
        for (const char c : view) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        access_.begin();
        SqliteStmt probe = prepare(db, "SELECT * FROM \"" + quoted + "\"");
        const bool readable = !access_.judge() && probe;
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
    AccessCheck::Off off(access_);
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
    return static_cast<LocalSession*>(self)->deadline_.passed() ? 1 : 0;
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
    AccessCheck::Off off(access_);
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
    AccessCheck::Off off(access_);
    for (const auto& [name, value] : s.settings)
        if (value.size() > kLongestSetting) return std::unexpected(ora::value_too_large());
    // What a session may store on the server is bounded, and goes with it.
    if (auto count =
            prepare(db_.get(), "SELECT count(*) FROM srv_session_setting WHERE session_id = ?")) {
        sqlite3_bind_int64(count.get(), 1, context_.session_id);
        if (sqlite3_step(count.get()) == SQLITE_ROW &&
            sqlite3_column_int(count.get(), 0) + static_cast<int>(s.settings.size()) >
                kMostSettings) {
            bool all_known = true;
            auto known = prepare(db_.get(),
                                 "SELECT 1 FROM srv_session_setting WHERE session_id = ? AND "
                                 "name = ?");
            for (const auto& [name, value] : s.settings) {
                if (!known) break;
                sqlite3_reset(known.get());
                sqlite3_bind_int64(known.get(), 1, context_.session_id);
                bind_text(known.get(), 2, lower(name));
                all_known = all_known && sqlite3_step(known.get()) == SQLITE_ROW;
            }
            if (!all_known)
                return std::unexpected(
                    ora::make(2248, "ORA-02248: invalid option for ALTER SESSION"));
        }
    }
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

// Only records: the record is judged whole once the statement is prepared.
int LocalSession::authorize(void* self, int action, const char* a, const char* b, const char* db,
                            const char*) {
    return static_cast<LocalSession*>(self)->access_.note(action, a, b, db);
}

DbError LocalSession::error_from_sqlite(int rc) {
    const std::string message = db_ ? sqlite3_errmsg(db_.get()) : std::string();
    if (rc == SQLITE_AUTH) return ora::insufficient_privileges();
    if (rc == SQLITE_INTERRUPT)
        return deadline_.has_passed() ? ora::call_limit_exceeded() : ora::user_cancel();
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
            if (message.find("CHECK") != std::string::npos)
                return ora::make(2290, "ORA-02290: check constraint violated");
            return message.find("NOT NULL") != std::string::npos ? ora::cannot_insert_null()
                                                                 : ora::unique_violated();
        case SQLITE_NOMEM:
            return ora::make(4030, "ORA-04030: out of process memory");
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
    if (message.find("reserved for internal use") != std::string::npos)
        return ora::make(903, "ORA-00903: invalid table name");
    if (message.find("pattern too complex") != std::string::npos) return ora::value_too_large();
    if (message.find("syntax error") != std::string::npos ||
        message.find("incomplete input") != std::string::npos)
        return ora::invalid_statement();
    return ora::internal(message);
}

}  // namespace nuvra::db
