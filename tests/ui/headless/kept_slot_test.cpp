// Logons on a slot the host passes in (s_logon_params), refused logons, and
// what the status bar and Disconnect say afterwards, as scripts on a local server.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "connect_as.hpp"
#include "db/local/local_server_admin.hpp"
#include "headless_fixture.hpp"

namespace nuvra::ui::headless::test {
namespace {

using Lines = std::vector<std::string>;

// Accounts, all with the password "secret": TUNER_DBA (DBA), TUNER
// (registered, NUVRA_USER), PLAIN (neither), WATCH (DBA, only looks).
class KeptSlot : public HeadlessFixture {
  protected:
    void SetUp() override {
        make_server({"tuner_dba", "tuner", "plain", "watch"});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(admin->grant_role("tuner_dba", "DBA"));
        ASSERT_TRUE(admin->grant_role("watch", "DBA"));
        ASSERT_TRUE(admin->grant_role("tuner", "NUVRA_USER"));
        ASSERT_TRUE(admin->register_user("TUNER", std::nullopt, 3));
        ASSERT_TRUE(admin->install_objects("3.1", "3.0"));
        // The first logon: TUNER_DBA on slot 1.
        const Lines first =
            run("remember ORCL orcl\nopen\ntype sle_usrid tuner_dba\n"
                "type sle_passwd secret\nclick cb_ok\n");
        ASSERT_EQ(status, 0) << err.str();
        ASSERT_TRUE(has(first, "closed 1"));
    }
    // Connect opened by the host on slot 1 for another logon.
    static std::string relogon(const std::string& user, const std::string& password) {
        return "open 1 @orcl ORCL " + user + "\ntype sle_passwd " + password + "\nclick cb_ok\n";
    }
    static bool has(const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::string last_status(const Lines& lines) {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->starts_with("status ")) return *it;
        return "";
    }
    // Sessions the server lists for a user.
    long sessions_of(const std::string& user) {
        auto look = nuvra::test::connect_as(*g.db_interfaces, "orcl", "watch", "secret");
        long n = -1;
        look->SelectInto("SELECT count(*) FROM sys.v_$session WHERE username = '" + user + "'",
                         {&n});
        EXPECT_EQ(look->SQLCode, 0) << look->SQLErrText;
        return n;
    }
};

TEST_F(KeptSlot, ALogonOnAKeptSlotIsCheckedAsItsOwnUser) {
    // PLAIN is neither registered nor holds the role: the DBA mark that slot 1
    // had for TUNER_DBA must not let it in.
    const Lines printed = run(relogon("plain", "secret") + "click cb_cancel\nslots\n");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(has(printed,
                    "message-box Unauthorized User Account | This user account lacks the "
                    "proper privileges to use Nuvra!"));
    EXPECT_FALSE(has(printed, "closed 1"));
    EXPECT_TRUE(has(printed,
                    "slot 1 connected user=tuner_dba database=LOCAL release=7.3 "
                    "transaction=yes"));
}

// A refused attempt names what refused it and gives the working connection back.
TEST_F(KeptSlot, AFailedRelogonGivesTheWorkingConnectionBack) {
    struct Case {
        const char* name;
        std::string script;
        std::string box;
    };
    const Case cases[] = {
        {"wrong password", relogon("tuner_dba", "wrong"),
         "message-box Nuvra Database Connect | The following message was returned:\\n"
         "1017:ORA-01017: invalid username/password; logon denied"},
        {"empty user ID", "open 1 @orcl ORCL tuner_dba\ntype sle_usrid \"\"\nclick cb_ok\n",
         "message-box Nuvra Connect Error | Enter a valid username"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines printed = run(c.script + "click cb_cancel\nslots\n");
        EXPECT_EQ(status, 0) << err.str();
        EXPECT_TRUE(has(printed, c.box)) << testing::PrintToString(printed);
        EXPECT_TRUE(has(printed, "slots default=1 active=1 connections=1"));
        EXPECT_TRUE(has(printed,
                        "slot 1 connected user=tuner_dba database=LOCAL release=7.3 "
                        "transaction=yes"));
        EXPECT_EQ(last_status(printed), "status ORCL @orcl is now current.");
        EXPECT_EQ(sessions_of("TUNER_DBA"), 1);
    }

    const Lines after = run("disconnect 1\n");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(has(after, "disconnected 1"));
    EXPECT_TRUE(has(after, "menu disconnected"));
    EXPECT_EQ(sessions_of("TUNER_DBA"), 0);
}

TEST_F(KeptSlot, AReplacedSessionEndsWithItsSlot) {
    const Lines printed = run(relogon("tuner", "secret"));
    ASSERT_TRUE(has(printed, "closed 1")) << err.str();
    EXPECT_EQ(sessions_of("TUNER_DBA"), 1) << "the replaced session stays while its slot is used";

    // Reused again: the session replaced the first time ends.
    ASSERT_TRUE(has(run(relogon("tuner_dba", "secret")), "closed 1")) << err.str();
    EXPECT_EQ(sessions_of("TUNER_DBA"), 1);
    EXPECT_EQ(sessions_of("TUNER"), 1);

    // Disconnected: everything that slot held ends.
    ASSERT_TRUE(has(run("disconnect 1\n"), "disconnected 1")) << err.str();
    EXPECT_EQ(sessions_of("TUNER_DBA"), 0);
    EXPECT_EQ(sessions_of("TUNER"), 0);
}

TEST_F(KeptSlot, AfterARefusalTheStatusAndDisconnectNameTheCurrentConnection) {
    struct Case {
        const char* name;
        std::string script;
    };
    const Case cases[] = {
        {"wrong password", "open\ntype sle_usrid tuner\ntype sle_passwd wrong\nclick cb_ok\n"},
        {"unauthorized", "open\ntype sle_usrid plain\ntype sle_passwd secret\nclick cb_ok\n"},
        {"empty user ID", "open\ntype sle_usrid \"\"\nclick cb_ok\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines printed = run(c.script + "slots\n");
        EXPECT_EQ(status, 0) << err.str();
        EXPECT_EQ(last_status(printed), "status ORCL @orcl is now current.");
        EXPECT_TRUE(has(printed, "slots default=1 active=1 connections=1"));
        run("click cb_cancel\n");
    }

    // File > Disconnect takes the current connection down; then nothing is.
    const Lines printed = run("disconnect\n");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(has(printed, "disconnected 1"));
    EXPECT_EQ(last_status(printed), "status Not connected.");

    const Lines refused =
        run("open\ntype sle_usrid tuner\ntype sle_passwd wrong\nclick cb_ok\n"
            "slots\n");
    EXPECT_EQ(last_status(refused), "status Not connected.");
    EXPECT_TRUE(has(refused, "slots default=0 active=0 connections=0"));
}

TEST_F(KeptSlot, ASlotNumberThatNamesNoSlotIsRefused) {
    const Lines printed = run("open 2000000000 @orcl ORCL tuner\nclick cb_ok\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "line 1: open: there is no slot 2000000000 (slots 1 to 2)\n");
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(g.g_connection_array.UpperBound(), 1);
}

}  // namespace
}  // namespace nuvra::ui::headless::test
