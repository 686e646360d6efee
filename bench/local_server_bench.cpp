// The library's statement set on a local-server session against the same
// statements sent straight to SQLite on the same file; connect and password
// check apart.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "bench_server.hpp"
#include "db/interface_registry.hpp"
#include "db/local/password_hash.hpp"
#include "db/transaction.hpp"
#include "session/library_statements.hpp"
#include "statement_set.hpp"

namespace {

using namespace nuvra::db;
using nuvra::bench::kStatementSetSize;

const std::string kAlter = nuvra::session::statements::timed_statistics;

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
    for (auto _ : state)
        if (const auto problem = nuvra::bench::run_statement_set(t))
            return state.SkipWithError(problem->c_str());
    state.SetItemsProcessed(state.iterations() * kStatementSetSize);
}
BENCHMARK(BM_StatementSet_LocalServer);

void BM_StatementSet_PlainSqlite(benchmark::State& state) {
    nuvra::bench::PlainStatementSet plain(server().servers / "BENCH.db", "WB");
    if (!plain.problem().empty()) return state.SkipWithError(plain.problem().c_str());
    for (auto _ : state)
        if (const auto problem = plain.run()) return state.SkipWithError(problem->c_str());
    state.SetItemsProcessed(state.iterations() * kStatementSetSize);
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
