// The library's statement set on a local-server session against the same
// statements sent straight to SQLite on the same file; connect and password
// check apart.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench_server.hpp"
#include "db/interface_registry.hpp"
#include "db/local/local_server_admin.hpp"
#include "db/local/oracle_functions.hpp"
#include "db/local/password_hash.hpp"
#include "db/local/sql_translation.hpp"
#include "db/transaction.hpp"
#include "session/library_statements.hpp"

namespace {

using namespace nuvra::db;

namespace q = nuvra::session::statements;

// Each statement with its number of columns and whether it finds a row for
// the benchmark's account (registered, holding NUVRA_USER, not a DBA). The
// registered-user query (one column) is bound to the session id.
struct Query {
    const char* sql;
    int columns;
    bool finds_row;
};
const Query kQueries[] = {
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
constexpr long kQueryCount = std::size(kQueries);
const std::string kAlter = q::timed_statistics;

nuvra::bench::BenchServer& server() {
    static nuvra::bench::BenchServer s("BENCH");
    return s;
}

void fill(Transaction& t) {
    t.DBMS = "O73";
    t.ServerName = "BENCH";
    t.LogID = "WB";
    t.LogPass = "WB_pw";
}

void BM_StatementSet_LocalServer(benchmark::State& state) {
    InterfaceRegistry registry(server().servers);
    Transaction t(registry);
    fill(t);
    t.Connect();
    if (t.SQLCode != 0) return state.SkipWithError(t.SQLErrText.c_str());
    std::string session_id;
    std::string a, b, c, d;
    std::optional<long> id;
    for (auto _ : state) {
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
                    t.SelectInto(query.sql, {&a, &b, &session_id, &d});
            }
            if (t.SQLCode != (query.finds_row ? 0 : 100))
                return state.SkipWithError((query.sql + (": " + t.SQLErrText)).c_str());
        }
        benchmark::DoNotOptimize(id);
    }
    state.SetItemsProcessed(state.iterations() * kQueryCount);
}
BENCHMARK(BM_StatementSet_LocalServer);

// The same statements, translated once as the session does, prepared and
// stepped on a plain SQLite connection with its own session row: no
// authorizer, no rights, no conversion into targets.
void BM_StatementSet_PlainSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((server().servers / "BENCH.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db,
                     "INSERT INTO srv_session (username, osuser, machine, program, logon_time) "
                     "VALUES ('WB', 'bench', 'bench', 'nuvra', datetime('now'))",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return state.SkipWithError(sqlite3_errmsg(db));
    SessionContext context{sqlite3_last_insert_rowid(db), "WB", "bench", ""};
    register_oracle_functions(db, &context);
    std::vector<std::string> sql;
    for (const auto& query : kQueries) sql.push_back(translate(query.sql)->sqlite_sql);
    const std::string session_id = std::to_string(context.session_id);
    for (auto _ : state) {
        for (std::size_t i = 0; i < sql.size(); ++i) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, sql[i].c_str(), -1, &stmt, nullptr);
            if (kQueries[i].columns == 1)
                sqlite3_bind_text(stmt, 1, session_id.c_str(), -1, SQLITE_STATIC);
            int rows = 0, rc = 0;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                ++rows;
                for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            }
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE || (rows == 1) != kQueries[i].finds_row)
                return state.SkipWithError(kQueries[i].sql);
        }
    }
    sqlite3_exec(db, ("DELETE FROM srv_session WHERE session_id = " + session_id).c_str(), nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kQueryCount);
}
BENCHMARK(BM_StatementSet_PlainSqlite);

// The session statement writes the setting to the server file (a commit).
void BM_AlterSession_LocalServer(benchmark::State& state) {
    InterfaceRegistry registry(server().servers);
    Transaction t(registry);
    fill(t);
    t.Connect();
    for (auto _ : state) {
        t.ExecuteImmediate(kAlter);
        if (t.SQLCode != 0) return state.SkipWithError(t.SQLErrText.c_str());
    }
}
BENCHMARK(BM_AlterSession_LocalServer)->Unit(benchmark::kMicrosecond);

void BM_ConnectDisconnect(benchmark::State& state) {
    InterfaceRegistry registry(server().servers);
    for (auto _ : state) {
        Transaction t(registry);
        fill(t);
        t.Connect();
        if (t.SQLCode != 0) return state.SkipWithError(t.SQLErrText.c_str());
        t.Disconnect();
    }
}
BENCHMARK(BM_ConnectDisconnect)->Unit(benchmark::kMicrosecond);

void BM_PasswordCheck(benchmark::State& state) {
    const auto strength = static_cast<HashStrength>(state.range(0));
    const auto hash = hash_password("WB_pw", strength);
    for (auto _ : state) benchmark::DoNotOptimize(verify_password(*hash, "WB_pw"));
    state.SetLabel(strength == HashStrength::minimum ? "minimum" : "interactive");
}
BENCHMARK(BM_PasswordCheck)
    ->Arg(static_cast<int>(HashStrength::minimum))
    ->Arg(static_cast<int>(HashStrength::interactive))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
