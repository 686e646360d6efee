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
const std::vector<std::string> kQueries = {
    q::database_name,   q::database_name_from_database, q::dba_role,
    q::version_synonym, q::base_version_synonym,        q::banner,
    q::block_size,      q::multiblock_read_count,       q::registered_user,
    q::workbench_role,
};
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
    std::string session_id;
    std::string a, b, c, d;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kQueries.size(); ++i) {
            if (i == 8) {
                std::optional<long> id;
                t.SelectInto(kQueries[i], {session_id}, {&id});
            } else {
                t.SelectInto(kQueries[i], {&a, &b, &c, &d});
                if (i == 0) session_id = c;
            }
        }
        benchmark::DoNotOptimize(b);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kQueries.size()));
}
BENCHMARK(BM_StatementSet_LocalServer);

// The same statements, already translated, prepared and stepped on a plain
// SQLite connection: no authorizer, no rights, no conversion into targets.
void BM_StatementSet_PlainSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((server().servers / "BENCH.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    SessionContext context{1, "WB", "bench", ""};
    register_oracle_functions(db, &context);
    std::vector<std::string> sql;
    for (const auto& q : kQueries) sql.push_back(translate(q)->sqlite_sql);
    for (auto _ : state) {
        for (std::size_t i = 0; i < sql.size(); ++i) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, sql[i].c_str(), -1, &stmt, nullptr);
            if (i == 8) sqlite3_bind_text(stmt, 1, "1", -1, SQLITE_STATIC);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(sql.size()));
}
BENCHMARK(BM_StatementSet_PlainSqlite);

// The session statement writes the setting to the server file (a commit).
void BM_AlterSession_LocalServer(benchmark::State& state) {
    InterfaceRegistry registry(server().servers);
    Transaction t(registry);
    fill(t);
    t.Connect();
    for (auto _ : state) t.ExecuteImmediate(kAlter);
}
BENCHMARK(BM_AlterSession_LocalServer)->Unit(benchmark::kMicrosecond);

void BM_ConnectDisconnect(benchmark::State& state) {
    InterfaceRegistry registry(server().servers);
    for (auto _ : state) {
        Transaction t(registry);
        fill(t);
        t.Connect();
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
