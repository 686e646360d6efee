// The demo server under interrupted and simultaneous first starts.
#include "host/demo_server.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "db/local/local_server_admin.hpp"
#include "host_fixture.hpp"
#include "runtime/profile.hpp"

namespace nuvra::host::test {
namespace {

using DemoServerTest = HostFixture;
namespace fs = std::filesystem;

// Runs a first start in a child process; returns its pid.
pid_t start_in_child(const fs::path& dir, db::HashStrength strength = db::HashStrength::minimum) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        session::Globals g;
        StartupOptions options = test_options();
        options.hash_strength = strength;
        const auto started = startup(g, dir, options);
        const bool fine = started && started->demo_problem.empty() && g.g_instance_nbr() == 1;
        ::_exit(fine ? 0 : 1);
    }
    return pid;
}

int exit_code(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void expect_usable_demo(Workbench& w) {
    EXPECT_TRUE(w.report.demo_problem.empty()) << w.report.demo_problem;
    ASSERT_EQ(w.g.g_instance_nbr(), 1);
    EXPECT_EQ(w.g.g_connect().get(1), "demo");
    EXPECT_EQ(w.logon(1, "demo", "SCOTT", "tiger"), 1);
    EXPECT_EQ(w.logon(1, "demo", "SYSTEM", "manager"), 1);
}

TEST_F(DemoServerTest, AFirstStartKilledAtAnyMomentIsFinishedByTheNext) {
    // Real hashing makes making the demo slow enough to be killed half-way.
    for (const int delay_ms : {0, 20, 60, 120, 200, 300, 450}) {
        SCOPED_TRACE(delay_ms);
        const fs::path run = dir / ("run" + std::to_string(delay_ms));
        fs::create_directory(run);
        const pid_t pid = start_in_child(run, db::HashStrength::interactive);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        ::kill(pid, SIGKILL);
        exit_code(pid);
        Workbench w(run);
        expect_usable_demo(w);
    }
}

TEST_F(DemoServerTest, ADemoLeftWithoutAccountsByAnOlderVersionIsMadeAgain) {
    db::ServerOptions options;
    options.db_name = "DEMO";
    ASSERT_TRUE(db::LocalServerAdmin::create(dir / "servers", kDemoServer, options));
    Workbench& w = start();
    EXPECT_TRUE(w.report.demo_created);
    expect_usable_demo(w);
}

TEST_F(DemoServerTest, AServerAPersonNamedDemoIsLeftAlone) {
    ASSERT_TRUE(db::LocalServerAdmin::create(dir / "servers", kDemoServer));
    const auto made = fs::last_write_time(dir / "servers" / "demo.db");
    start();
    EXPECT_EQ(fs::last_write_time(dir / "servers" / "demo.db"), made);
}

TEST_F(DemoServerTest, AStartKilledAfterTheDemoBeforeTheInstanceIsRegisteredFinishes) {
    ASSERT_TRUE(ensure_demo_server(dir / "servers", demo_accounts((dir / "nuvra.ini").string()),
                                   "3.1", "3.0", db::HashStrength::minimum));
    const auto made = fs::last_write_time(dir / "servers" / "demo.db");
    Workbench& w = start();
    expect_usable_demo(w);
    EXPECT_EQ(fs::last_write_time(dir / "servers" / "demo.db"), made) << "made twice";
}

TEST_F(DemoServerTest, SimultaneousFirstStartsAllUseOneDemo) {
    std::vector<pid_t> children;
    for (int i = 0; i < 4; ++i) children.push_back(start_in_child(dir));
    for (const pid_t pid : children) EXPECT_EQ(exit_code(pid), 0) << "a start saw no demo";
    Workbench& w = start();
    expect_usable_demo(w);
    for (const auto& entry : fs::directory_iterator(dir / "servers"))
        EXPECT_TRUE(entry.path().filename().string().starts_with("demo.db"))
            << entry.path() << " left behind";
}

}  // namespace
}  // namespace nuvra::host::test
