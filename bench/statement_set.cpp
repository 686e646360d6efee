#include "statement_set.hpp"

#include <iterator>

#include "db/local/dictionary_views.hpp"
#include "db/local/sql_translation.hpp"
#include "session/library_statements.hpp"

namespace nuvra::bench {
namespace {

namespace q = session::statements;

// Each statement with its number of columns and whether it finds a row for
// the benchmark's account (registered, holding NUVRA_USER, not a DBA). The
// registered-user query (one column) is bound to the session id.
struct Query {
    const char* sql;
    int columns;
    bool finds_row;
};
constexpr Query kQueries[] = {
    {q::database_name, 4, true},
    {q::database_name_from_database, 4, true},
    {q::dba_role, 2, false},
    {q::version_synonym, 2, true},
    {q::base_version_synonym, 2, true},
    {q::banner, 3, true},
    {q::block_size, 2, true},
    {q::multiblock_read_count, 2, true},
    {q::registered_user, 1, true},
    {q::workbench_role, 2, true},
};
static_assert(std::size(kQueries) == kStatementSetSize);

}  // namespace

std::optional<std::string> run_statement_set(db::Transaction& t) {
    std::string a, b, c, session_id;
    std::optional<long> id;
    for (const auto& query : kQueries) {
        switch (query.columns) {
            case 1:
                t.SelectInto(query.sql, {session_id}, {&id});
                break;
            case 2:
                t.SelectInto(query.sql, {&a, &b});
                break;
            case 3:
                t.SelectInto(query.sql, {&a, &b, &c});
                break;
            default:
                t.SelectInto(query.sql, {&a, &b, &session_id, &c});
        }
        if (t.SQLCode != (query.finds_row ? 0 : 100)) return query.sql + (": " + t.SQLErrText);
    }
    return std::nullopt;
}

PlainStatementSet::PlainStatementSet(const std::filesystem::path& server_file,
                                     const std::string& user) {
    if (sqlite3_open_v2(server_file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        problem_ = sqlite3_errmsg(db_);
        return;
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_exec(db_, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* record = nullptr;
    sqlite3_prepare_v2(db_,
                       "INSERT INTO srv_session (username, osuser, machine, program, logon_time) "
                       "VALUES (?, 'bench', 'bench', 'nuvra', datetime('now'))",
                       -1, &record, nullptr);
    sqlite3_bind_text(record, 1, user.c_str(), -1, SQLITE_TRANSIENT);
    const int recorded = sqlite3_step(record);
    sqlite3_finalize(record);
    if (recorded != SQLITE_DONE) {
        problem_ = sqlite3_errmsg(db_);
        return;
    }
    context_ = {sqlite3_last_insert_rowid(db_), user, "bench", ""};
    session_id_ = std::to_string(context_.session_id);
    db::register_oracle_functions(db_, &context_);
    // The dictionary views as plain views of the rows the engine fills them with.
    for (const auto& view : db::dictionary_views()) {
        const std::string create = "CREATE TEMP VIEW " + std::string(view.sqlite_name) + " AS " +
                                   std::string(view.definition);
        if (sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            problem_ = sqlite3_errmsg(db_);
            return;
        }
    }
    for (const auto& query : kQueries) {
        const auto translated = db::translate(query.sql);
        if (!translated) {
            problem_ = std::string("cannot translate ") + query.sql;
            return;
        }
        sql_.push_back(translated->sqlite_sql);
    }
}

PlainStatementSet::~PlainStatementSet() {
    if (context_.session_id != 0)
        sqlite3_exec(db_, ("DELETE FROM srv_session WHERE session_id = " + session_id_).c_str(),
                     nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}

std::optional<std::string> PlainStatementSet::run() {
    for (std::size_t i = 0; i < sql_.size(); ++i) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, sql_[i].c_str(), -1, &stmt, nullptr);
        if (kQueries[i].columns == 1)
            sqlite3_bind_text(stmt, 1, session_id_.c_str(), -1, SQLITE_STATIC);
        int rows = 0, rc = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) (void)sqlite3_column_text(stmt, c);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE || (rows == 1) != kQueries[i].finds_row)
            return kQueries[i].sql + (": " + std::string(sqlite3_errmsg(db_)));
    }
    return std::nullopt;
}

}  // namespace nuvra::bench
