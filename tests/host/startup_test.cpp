#include "host/startup.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "db/local/local_server_admin.hpp"
#include "host/demo_server.hpp"
#include "host_fixture.hpp"
#include "runtime/profile.hpp"

namespace nuvra::host::test {
namespace {

using StartupTest = HostFixture;

TEST_F(StartupTest, FirstStartFillsTheGlobalsAndMakesTheDemo) {
    Workbench& w = start();
    EXPECT_TRUE(w.report.demo_created) << w.report.demo_problem;
    EXPECT_EQ(w.g.g_directory_name, dir.string() + "/");
    EXPECT_EQ(w.g.g_ini_file, "nuvra.ini");
    EXPECT_EQ(w.g.g_product_name, "Nuvra");
    EXPECT_EQ(w.g.g_nuvra_version, 3.1);
    EXPECT_EQ(w.g.gs_product_release, " R1");
    EXPECT_EQ(w.g.scramble_code, "VKMP");
    ASSERT_EQ(w.g.g_instance_nbr(), 1);
    EXPECT_EQ(w.g.g_instance().get(1), "Demo");
    EXPECT_EQ(w.g.g_connect().get(1), "demo");
    EXPECT_TRUE(std::filesystem::exists(dir / "servers" / "demo.db"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Nuvra3.hlp"));
    EXPECT_EQ(mode_of(dir / "nuvra.ini"), 0600u);
}

TEST_F(StartupTest, TheFirstStartWritesNoPasswordOfItsOwn) {
    Workbench& w = start();
    ASSERT_TRUE(w.report.demo_created) << w.report.demo_problem;
    std::ifstream in(dir / "nuvra.ini", std::ios::binary);
    const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* secret : {"manager", "tiger", "dba_password", "user_password"})
        EXPECT_EQ(ini.find(secret), std::string::npos) << secret << " in\n" << ini;
    EXPECT_EQ(w.logon(1, "demo", "SCOTT", "tiger"), 1) << "the documented defaults still hold";
}

// A first start in which no demo can be made leaves no remembered instance;
// the INI file must still hold what the Connect dialog writes into a file it
// makes, so that an instance added later is selected by the next dialog.
TEST_F(StartupTest, AFirstStartWithoutInstancesLeavesTheDialogsLogonKeys) {
    std::ofstream(dir / "servers") << "not a directory";
    Workbench& w = start();
    ASSERT_FALSE(w.report.servers_problem.empty());
    EXPECT_EQ(w.report.demo_problem, "") << "the servers directory is named once";
    ASSERT_EQ(w.g.g_instance_nbr(), 0);
    EXPECT_EQ(runtime::ProfileString(w.g.ini_path(), "Logon", "Database", "None"), "");
    EXPECT_EQ(runtime::ProfileString(w.g.ini_path(), "Logon", "ServerString", "None"), "");
    ASSERT_TRUE(w.host.add_instance({"Prod", "prod", "", ""}));

    Workbench& again = start();
    logon::w_logon dialog(session::Environment{again.g, again.host, again.services},
                          connect::run_connect_sequence);
    dialog.open();
    EXPECT_EQ(dialog.ddlb_instance.selected_index(), 1);
    EXPECT_EQ(dialog.sle_server.text(), "prod");
    EXPECT_EQ(again.g.g_instance_index, 1);
}

TEST_F(StartupTest, SecondStartRecreatesNothing) {
    start();
    const auto made = std::filesystem::last_write_time(dir / "servers" / "demo.db");
    Workbench& again = start();
    EXPECT_FALSE(again.report.demo_created);
    EXPECT_EQ(again.g.g_instance_nbr(), 1);
    EXPECT_EQ(std::filesystem::last_write_time(dir / "servers" / "demo.db"), made);
}

TEST_F(StartupTest, ADeletedDemoIsNotMadeAgain) {
    start();
    bench.reset();
    std::filesystem::remove(dir / "servers" / "demo.db");
    Workbench& again = start();
    EXPECT_FALSE(again.report.demo_created);
    EXPECT_FALSE(std::filesystem::exists(dir / "servers" / "demo.db"));
}

TEST_F(StartupTest, DemoAccountsAreSettingsReadBeforeTheFirstStart) {
    std::ofstream(dir / "nuvra.ini") << "[Demo]\nuser=ALICE\nuser_password=wonder\n";
    Workbench& w = start();
    ASSERT_TRUE(w.report.demo_created) << w.report.demo_problem;
    EXPECT_EQ(w.logon(1, "demo", "SCOTT", "tiger"), 0) << "the default account is not made";
    EXPECT_EQ(w.logon(1, "demo", "ALICE", "wonder"), 1);
}

TEST_F(StartupTest, TheDemoUserAndTheDbaCanLogOnWithoutAQuestion) {
    Workbench& w = start();
    EXPECT_EQ(w.logon(1, "demo", "SCOTT", "tiger"), 1);
    EXPECT_EQ(w.logon(1, "demo", "SYSTEM", "manager"), 1);
    EXPECT_TRUE(w.services.message_boxes.empty())
        << w.services.message_boxes.front().title << ": " << w.services.message_boxes.front().text;
    EXPECT_EQ(w.g.gi_connections(), 2);
}

// An INI file name that would make the key file or a local server's file an
// INI file is refused before anything is read or written.
TEST_F(StartupTest, AnIniFileThatIsTheKeyFileOrAServerIsRefused) {
    ASSERT_EQ(start().logon(1, "demo", "SCOTT", "tiger", true), 1);  // makes the key file
    bench.reset();
    std::filesystem::create_hard_link(dir / "servers" / "demo.db", dir / "copy.db");
    std::filesystem::create_hard_link(dir / "nuvra.key", dir / "other.key");
    const std::pair<const char*, const char*> refused[] = {{"nuvra.key", "key file"},
                                                           {"other.key", "key file"},
                                                           {"servers", "local servers"},
                                                           {"copy.db", "is a local server"}};
    for (const auto& [name, why] : refused) {
        SCOPED_TRACE(name);
        const std::string key_before = file_text(dir / "nuvra.key");
        session::Globals g;
        StartupOptions options = test_options();
        options.ini_file = name;
        const auto started = startup(g, dir, options);
        ASSERT_FALSE(started);
        EXPECT_NE(started.error().find(why), std::string::npos) << started.error();
        EXPECT_EQ(file_text(dir / "nuvra.key"), key_before);
    }
    session::Globals g;
    StartupOptions options = test_options();
    options.ini_file = "nuvra.keys";
    EXPECT_TRUE(startup(g, dir, options)) << "a name that only resembles is an INI file";
}

TEST_F(StartupTest, AMissingDirectoryIsAClearError) {
    session::Globals g;
    const auto started = startup(g, dir / "missing", test_options());
    ASSERT_FALSE(started);
    EXPECT_NE(started.error().find("does not exist"), std::string::npos);
}

}  // namespace
}  // namespace nuvra::host::test
