// The connect runs through the front end's blocking-work service, with the
// time-out the INI file sets.
#include "connect_fixture.hpp"

namespace nuvra::connect::test {
namespace {

using ConnectTimeoutTest = ConnectFixture;

TEST_F(ConnectTimeoutTest, TheIniSettingReachesTheTransaction) {
    struct Case {
        const char* value;  // nullptr: no entry
        int seconds;
    } const cases[] = {
        {nullptr, 0}, {"", 0},   {"7", 7},   {" 12 ", 12},       {"0", 0},
        {"-3", 0},    {"5s", 0}, {"abc", 0}, {"99999999999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        if (c.value) runtime::SetProfileString(g.ini_path(), "Logon", "connect_timeout", c.value);
        window.reset();
        g.g_connection_array = {};
        logon("tuner");
        ASSERT_TRUE(slot(1).t_sqlca);
        EXPECT_EQ(slot(1).t_sqlca->ConnectTimeout, c.seconds);
        EXPECT_TRUE(slot(1).t_sqlca->IsConnected());
        EXPECT_EQ(slot(1).t_sqlca->Cancel, nullptr) << "no Cancel outlives its connect";
        slot(1).t_sqlca->Disconnect();
    }
}

TEST_F(ConnectTimeoutTest, TheConnectSaysWhereItGoes) {
    struct Case {
        const char* instance;
        const char* server;
        const char* shown;
    } const cases[] = {
        {"Production", "orcl", "Connecting to Production (orcl)..."},
        {"Production", "@orcl", "Connecting to Production (orcl)..."},
        {"", "orcl", "Connecting to orcl..."},
        {"orcl", "orcl", "Connecting to orcl..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        window.reset();
        services.blocking_texts.clear();
        open_window().ddlb_instance.set_text(c.instance);
        logon("tuner", "secret", c.server);
        EXPECT_EQ(services.blocking_texts, std::vector<std::string>{c.shown});
        EXPECT_EQ(window->result(), 1.0);
    }
}

}  // namespace
}  // namespace nuvra::connect::test
