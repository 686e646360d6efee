// Whole logons as scripts, on a local server built for the case.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "db/local/local_server_admin.hpp"
#include "headless_fixture.hpp"

namespace nuvra::ui::headless::test {
namespace {

using Lines = std::vector<std::string>;

class LogonScript : public HeadlessFixture {
  protected:
    void SetUp() override {
        make_server({"tuner_dba", "tuner", "plain"});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(admin->grant_role("tuner_dba", "DBA"));
        ASSERT_TRUE(admin->grant_role("tuner", "NUVRA_USER"));
        ASSERT_TRUE(admin->register_user("TUNER", std::nullopt, 3));
    }
    static std::string logon(const std::string& user, const std::string& password) {
        return "remember ORCL orcl\nopen\ntype sle_usrid " + user + "\ntype sle_passwd " +
               password + "\nclick cb_ok\n";
    }
    static bool has(const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(LogonScript, RegisteredUserLogsOnAndTheDialogClosesWithOne) {
    ASSERT_TRUE(admin->install_objects("3.1", "3.0"));
    const Lines printed = run(logon("tuner", "secret") + "slots\n");
    EXPECT_EQ(status, 0) << err.str();
    const Lines expected{"status Connecting...",
                         "status Preparing environment...",
                         "status ORCL @orcl is now current.",
                         "menu connected",
                         "host fn_get_preferences 1",
                         "menu hidebatch",
                         "host create u_orbil",
                         "host fn_orbil_startup",
                         "closed 1",
                         "slots default=1 active=1 connections=1",
                         "slot 1 connected user=tuner database=LOCAL release=7.3 transaction=yes"};
    ASSERT_GE(printed.size(), expected.size());
    EXPECT_EQ(Lines(printed.end() - static_cast<long>(expected.size()), printed.end()), expected);
}

TEST_F(LogonScript, RefusalsShowOneMessageAndKeepTheDialogOpen) {
    ASSERT_TRUE(admin->install_objects("3.1", "3.0"));
    struct Case {
        const char* user;
        const char* password;
        const char* message;
    };
    const Case cases[] = {
        {"tuner", "wrong",
         "message-box Nuvra Database Connect | The following message was "
         "returned:\\n1017:ORA-01017: "
         "invalid username/password; logon denied"},
        {"plain", "secret",
         "message-box Unauthorized User Account | This user account lacks the proper privileges to "
         "use Nuvra!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        const Lines printed = run(logon(c.user, c.password) + "show\nclick cb_cancel\n");
        EXPECT_EQ(status, 0) << err.str();
        EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                                [](const std::string& l) { return l.starts_with("message-box"); }),
                  1);
        EXPECT_TRUE(has(printed, c.message));
        EXPECT_TRUE(has(
            printed, "focus sle_usrid selected 1 " + std::to_string(std::string(c.user).size())));
        EXPECT_TRUE(has(printed, "closed -1"));
        g.remembered = {};
    }
}

TEST_F(LogonScript, DbaOnAServerWithoutObjectsInstallsThemAndIsAccepted) {
    const Lines printed = run(logon("tuner_dba", "secret"));
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(has(printed, "host open_w_install tuner_dba 1"));
    EXPECT_TRUE(has(printed, "closed 1"));
    // The next logon finds the objects at the client's version: no installation.
    bench.workbench.disconnect_all();
    const Lines again =
        run("open\ntype sle_usrid tuner_dba\ntype sle_passwd secret\nclick cb_ok\n");
    EXPECT_FALSE(has(again, "host open_w_install tuner_dba 1"));
    EXPECT_TRUE(has(again, "closed 1"));
}

TEST_F(LogonScript, OlderObjectsAskForTheUpgradeChoice) {
    ASSERT_TRUE(admin->install_objects("3", "2"));
    const Lines printed = run("choose UPGRADE\n" + logon("tuner_dba", "secret"));
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(has(printed, "host open_w_upgrade UPGRADE"));
    EXPECT_TRUE(has(printed, "host fn_upgrade_server 3 1"));
    EXPECT_TRUE(has(printed, "closed 1"));
}

// "Demo" and "DEMO" are two instances: each name reaches its own, whether a
// person picks it or the INI file names it as the last one used.
TEST_F(LogonScript, NamesDifferingOnlyInCaseReachTheirOwnInstance) {
    ASSERT_TRUE(admin->install_objects("3.1", "3.0"));
    const std::string list = "remember Demo demo\nremember DEMO orcl\n";
    const Lines picked = run(list +
                             "open\npick Demo\npick DEMO\nshow\ntype sle_usrid tuner\n"
                             "type sle_passwd secret\nclick cb_ok\n");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(has(picked, "selected ddlb_instance 2 DEMO"));
    EXPECT_TRUE(has(picked, "text sle_server orcl"));
    EXPECT_TRUE(has(picked, "status DEMO @orcl is now current.")) << testing::PrintToString(picked);
    EXPECT_TRUE(has(picked, "closed 1"));

    g.remembered = {};
    g.g_instance_index = 0;
    std::ofstream(g.ini_path(), std::ios::binary) << "[Logon]\nDatabase=DEMO\n";
    const Lines opened = run(list + "open\nshow\n");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(has(opened, "selected ddlb_instance 2 DEMO"));
    EXPECT_TRUE(has(opened, "text sle_server orcl"));
}

}  // namespace
}  // namespace nuvra::ui::headless::test
