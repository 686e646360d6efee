// A whole logon through the window model (open, type, Connect, closed 1)
// against the same server work done directly: connect plus the statements the
// logon sends. The difference is what the logon itself costs a person.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "db/interface_registry.hpp"
#include "db/local_server_admin.hpp"
#include "db/transaction.hpp"
#include "logon/w_logon.hpp"
#include "runtime/scripted_services.hpp"
#include "session/recording_host.hpp"

namespace {

using namespace nuvra;

struct Server {
    std::filesystem::path dir;
    Server() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nuvra-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        auto admin = db::LocalServerAdmin::create(dir / "servers", "bench");
        admin->add_account("WB", "WB_pw", db::HashStrength::minimum);
        admin->grant_role("WB", "NUVRA_USER");
        admin->install_objects("3.1", "3.0");
        admin->register_user("WB", std::nullopt, 7);
    }
    ~Server() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Server& server() {
    static Server s;
    return s;
}

struct Statement {
    const char* sql;
    int columns;
};
const Statement kStatements[] = {
    {"SELECT 'nuvra' ,substr ( value ,1 ,8 ) ,userenv ( 'SESSIONID' ) ,to_char ( sysdate "
     ",'DD-MON-YYYY HH24:MI:SS' ) FROM sys.v_$parameter WHERE name ='db_name'",
     4},
    {"SELECT 'nuvra' ,'YES' FROM sys.session_roles WHERE role ='DBA'", 2},
    {"SELECT 'nuvra' ,table_name FROM sys.all_synonyms WHERE synonym_name ='NUVRA_VERSION'", 2},
    {"SELECT 'nuvra' ,table_name FROM sys.all_synonyms WHERE synonym_name ='NUVRA_BASE_VERSION'", 2},
    {"SELECT 'nuvra' ,substr ( upper ( banner ) ,1 ,7 ) ,banner FROM sys.v_$version WHERE upper "
     "( banner ) LIKE '%ORACLE%%.%'",
     3},
    {"SELECT 'nuvra' ,to_number ( substr ( value ,1 ,8 ) ) / 1024 FROM sys.v_$parameter WHERE "
     "name ='db_block_size'",
     2},
    {"SELECT 'nuvra' ,to_number ( substr ( value ,1 ,8 ) ) FROM sys.v_$parameter WHERE name "
     "='db_file_multiblock_read_count'",
     2},
    {"SELECT 'nuvra' ,'YES' FROM USER_ROLE_PRIVS WHERE GRANTED_ROLE ='NUVRA_USER' ", 2},
};
const char* const kRegisteredUser =
    "SELECT internal_user_id FROM sys.v_$session s ,nuvra_user u WHERE ( UPPER ( s.osuser ) "
    "LIKE UPPER ( u.osuser ) OR u.osuser IS NULL ) AND s.username =u.connect_user AND s.audsid "
    "=:audsid ";

void BM_LogonThroughTheDialog(benchmark::State& state) {
    const auto dir = server().dir;
    for (auto _ : state) {
        session::Globals g;
        g.g_directory_name = dir.string() + "/";
        g.g_ini_file = "bench.ini";
        g.g_nuvra_version = 3.1;
        g.db_interfaces = std::make_shared<db::InterfaceRegistry>(dir / "servers");
        runtime::ScriptedServices services;
        session::RecordingHost host(g);
        logon::w_logon w(session::Environment{g, host, services});
        w.open();
        w.sle_server.set_text("bench");
        w.sle_usrid.set_text("WB");
        w.sle_passwd.set_text("WB_pw");
        w.cb_ok_clicked();
        if (w.result() != 1.0) state.SkipWithError("the logon did not close with 1");
        g.g_connection_array.at(1).t_sqlca->Disconnect();
    }
}
BENCHMARK(BM_LogonThroughTheDialog)->Unit(benchmark::kMillisecond);

void BM_SameServerWorkDirectly(benchmark::State& state) {
    const auto dir = server().dir;
    db::InterfaceRegistry registry(dir / "servers");
    for (auto _ : state) {
        db::Transaction t(registry);
        t.DBMS = "O73";
        t.ServerName = "@bench";
        t.LogID = "WB";
        t.LogPass = "WB_pw";
        t.Connect();
        std::string a, b, c, d, session_id;
        for (const auto& s : kStatements) {
            if (s.columns == 4) t.SelectInto(s.sql, {&a, &b, &session_id, &d});
            if (s.columns == 3) t.SelectInto(s.sql, {&a, &b, &c});
            if (s.columns == 2) t.SelectInto(s.sql, {&a, &b});
            if (t.SQLCode < 0) state.SkipWithError(s.sql);
        }
        std::optional<long> id;
        t.SelectInto(kRegisteredUser, {session_id}, {&id});
        t.ExecuteImmediate("Alter /* nuvra */ Session Set Timed_statistics = True");
        if (t.SQLCode != 0) state.SkipWithError(t.SQLErrText.c_str());
        t.Disconnect();
    }
}
BENCHMARK(BM_SameServerWorkDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
