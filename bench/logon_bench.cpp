// A whole logon through the window model (open, type, Connect, closed 1)
// against the same server work done directly: connect plus the statements the
// logon sends. The difference is what the logon itself costs a person.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bench_server.hpp"
#include "connect/connect_sequence.hpp"
#include "db/interface_registry.hpp"
#include "db/local/local_server_admin.hpp"
#include "db/transaction.hpp"
#include "logon/w_logon.hpp"
#include "recording_host.hpp"
#include "scripted_services.hpp"
#include "session/library_statements.hpp"

namespace {

using namespace nuvra;

bench::BenchServer& server() {
    static bench::BenchServer s("bench");
    return s;
}

namespace q = session::statements;

struct Statement {
    const char* sql;
    int columns;
};
const Statement kStatements[] = {
    {q::database_name, 4},         {q::dba_role, 2},       {q::version_synonym, 2},
    {q::base_version_synonym, 2},  {q::banner, 3},         {q::block_size, 2},
    {q::multiblock_read_count, 2}, {q::workbench_role, 2},
};

// Argument 0: the account hashed at the minimum strength; 1: at the strength
// real accounts get, where the password check is most of a logon.
const char* account(const benchmark::State& state) { return state.range(0) ? "WBI" : "WB"; }

void label(benchmark::State& state) {
    state.SetLabel(state.range(0) ? "interactive hash" : "minimum hash");
}

void BM_LogonThroughTheDialog(benchmark::State& state) {
    const auto& servers = server().servers;
    const std::string user = account(state);
    label(state);
    for (auto _ : state) {
        session::Globals g;
        g.g_directory_name = servers.parent_path().string() + "/";
        g.g_ini_file = "bench.ini";
        g.g_nuvra_version = 3.1;
        g.db_interfaces = std::make_shared<db::InterfaceRegistry>(servers);
        nuvra::test::ScriptedServices services;
        nuvra::test::RecordingHost host(g);
        logon::w_logon w(session::Environment{g, host, services}, connect::run_connect_sequence);
        w.open();
        w.sle_server.set_text("bench");
        w.sle_usrid.set_text(user);
        w.sle_passwd.set_text(user + "_pw");
        w.cb_ok_clicked();
        if (w.result() != 1.0) state.SkipWithError("the logon did not close with 1");
        g.g_connection_array.at(1).t_sqlca->Disconnect();
    }
}
BENCHMARK(BM_LogonThroughTheDialog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SameServerWorkDirectly(benchmark::State& state) {
    const auto& servers = server().servers;
    const std::string user = account(state);
    label(state);
    db::InterfaceRegistry registry(servers);
    for (auto _ : state) {
        db::Transaction t(registry);
        t.DBMS = "O73";
        t.ServerName = "@bench";
        t.LogID = user;
        t.LogPass = user + "_pw";
        t.Connect();
        if (t.SQLCode != 0) return state.SkipWithError(t.SQLErrText.c_str());
        std::string a, b, c, d, session_id;
        for (const auto& s : kStatements) {
            if (s.columns == 4) t.SelectInto(s.sql, {&a, &b, &session_id, &d});
            if (s.columns == 3) t.SelectInto(s.sql, {&a, &b, &c});
            if (s.columns == 2) t.SelectInto(s.sql, {&a, &b});
            if (t.SQLCode < 0) state.SkipWithError(s.sql);
        }
        std::optional<long> id;
        t.SelectInto(q::registered_user, {session_id}, {&id});
        if (t.SQLCode != 0) state.SkipWithError(t.SQLErrText.c_str());
        t.ExecuteImmediate(q::timed_statistics);
        if (t.SQLCode != 0) state.SkipWithError(t.SQLErrText.c_str());
        t.Disconnect();
    }
}
BENCHMARK(BM_SameServerWorkDirectly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
