// The Oracle client interface against a stand-in client library
// (tests/db/oci_stub) loaded through the client directory, as a person's
// Oracle client is: the logon, the statements, expired and expiring
// passwords, administrative logons, Cancel and the connect time-out.
#include <atomic>
#include <thread>

#include "stub_client_fixture.hpp"

namespace nuvra::db::testing {
namespace {

TEST_F(StubClientTest, LogsOnRunsTheStatementsAndLogsOff) {
    // Each query line is matched against the statement text, and the row lines that follow are its
    // result; "\N" gives a NULL, and the error line ties a table name to a server code and
    // message.
    write_script(
        "query FROM v$database\nrow nuvra|ORCL\n"
        "query FROM sys.v_$parameter\nrow nuvra|\\N\n"
        "query FROM sys.session_roles\nrow nuvra|A\nrow nuvra|B\n"
        "error nuvra_missing 942 ORA-00942: table or view does not exist\n");
    auto t = transaction("scott", "tiger");
    t->Connect();
    ASSERT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_TRUE(t->SQLErrText.empty());
    EXPECT_NE(t->DBHandle(), 0u);
    EXPECT_TRUE(logged("OCIEnvNlsCreate THREADED")) << "Cancel breaks from another thread";
    EXPECT_TRUE(logged("OCIServerAttach ORCL"));
    EXPECT_TRUE(logged("OCISessionBegin user=scott cred=RDBMS mode=DEFAULT"));
    EXPECT_EQ(log().find("tiger"), std::string::npos) << "no password reaches a log";

    std::string name;
    std::string dummy;
    t->SelectInto("SELECT 'nuvra', name FROM v$database WHERE name = :n AND 1 = :one",
                  {std::string("ORCL"), std::int64_t{1}}, {&dummy, &name});
    EXPECT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_EQ(name, "ORCL");
    EXPECT_TRUE(logged(
        "execute SELECT 'nuvra', name FROM v$database WHERE name = :n AND 1 = :one [:n='ORCL'] "
        "[:one=1]"));

    // Starting at 7 shows that a NULL resets the optional and does not merely leave it as it was.
    std::optional<long> value = 7;
    t->SelectInto("SELECT 'nuvra', value FROM sys.v_$parameter", {&dummy, &value});
    EXPECT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_EQ(value, std::nullopt) << "NULL arrives as NULL";

    std::string role = "kept";
    // Two rows for a single-row select give SQLCode -1 and 1422, and the output keeps its earlier
    // value.
    t->SelectInto("SELECT 'nuvra', role FROM sys.session_roles", {&dummy, &role});
    EXPECT_EQ(t->SQLCode, -1);
    EXPECT_EQ(t->SQLDBCode, 1422);
    EXPECT_EQ(role, "kept");

    t->SelectInto("SELECT 'nuvra', x FROM nuvra_missing", {&dummy, &role});
    EXPECT_EQ(t->SQLDBCode, 942);
    EXPECT_EQ(t->SQLErrText, "ORA-00942: table or view does not exist");

    t->ExecuteImmediate("ALTER SESSION SET timed_statistics = TRUE");
    EXPECT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_TRUE(logged("execute ALTER SESSION SET timed_statistics = TRUE"));

    t->Disconnect();
    EXPECT_FALSE(t->IsConnected());
    const std::string text = log();
    // Disconnect must log commit, session end, detach and environment free one after another, with
    // nothing in between.
    const auto commit =
        text.find("OCITransCommit\nOCISessionEnd\nOCIServerDetach\nOCIHandleFree ENV");
    EXPECT_NE(commit, std::string::npos) << text;
}

TEST_F(StubClientTest, RefusedLogonsCarryTheServersErrorAndFreeTheirHandles) {
    struct Case {
        const char* user;
        const char* password;
        const char* server;
        long code;
    } const cases[] = {
        {"SCOTT", "wrong", "ORCL", 1017},
        {"NOBODY", "tiger", "ORCL", 1017},
        {"SCOTT", "tiger", "ELSEWHERE", 12154},
    };
    // Each refused logon fails with the server's code, stays unconnected and still frees the
    // environment last.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "@" + c.server);
        auto t = transaction(c.user, c.password, c.server);
        t->Connect();
        EXPECT_EQ(t->SQLCode, -1);
        EXPECT_EQ(t->SQLDBCode, c.code) << t->SQLErrText;
        EXPECT_FALSE(t->IsConnected());
        EXPECT_TRUE(log().ends_with("OCIHandleFree ENV\n")) << log();
    }
}

TEST_F(StubClientTest, AnEnvironmentMadeWithInformationStands) {
    write_script("environment info\n");
    auto t = transaction("SCOTT", "tiger");
    t->Connect();
    EXPECT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_TRUE(t->IsConnected());
}

TEST_F(StubClientTest, AServersTextKeepsEveryLineItGave) {
    // With this script the server's text runs over two lines; SQLErrText keeps both, joined by a
    // newline.
    write_script("help\n");
    auto t = transaction("SCOTT", "wrong");
    t->Connect();
    EXPECT_EQ(t->SQLDBCode, 1017);
    EXPECT_EQ(t->SQLErrText,
              "ORA-01017: invalid username/password; logon denied\n"
              "Help: https://docs.oracle.com/error-help/db/ora-01017/");
}

// Without a new password the logon fails with 28001; with one, the same logon changes it through
// OCIPasswordChange in AUTH mode, after which the new password connects and the old one gets 1017.
TEST_F(StubClientTest, AnExpiredPasswordIsChangedAtLogonAndTheNewOneStands) {
    write_script("account EXPIRED old_pw expired\n");
    auto t = transaction("EXPIRED", "old_pw");
    t->Connect();
    EXPECT_EQ(t->SQLDBCode, 28001) << t->SQLErrText;
    EXPECT_EQ(t->SQLErrText, "ORA-28001: the password has expired");

    // What the Change Password dialog does: the same logon with the new password.
    t = transaction("EXPIRED", "old_pw");
    t->NewLogPass = "new_pw";
    t->Connect();
    ASSERT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_TRUE(t->IsConnected());
    EXPECT_TRUE(logged("OCIPasswordChange user=EXPIRED mode=AUTH"));
    EXPECT_EQ(log().find("new_pw"), std::string::npos);
    t->Disconnect();

    auto again = transaction("EXPIRED", "new_pw");
    again->Connect();
    EXPECT_EQ(again->SQLCode, 0) << again->SQLErrText;
    auto old = transaction("EXPIRED", "old_pw");
    old->Connect();
    EXPECT_EQ(old->SQLDBCode, 1017);

    // A wrong old password changes nothing.
    auto wrong = transaction("EXPIRED", "guess");
    wrong->NewLogPass = "other_pw";
    wrong->Connect();
    EXPECT_EQ(wrong->SQLDBCode, 1017);
    // The stub writes the account's state back to the script, so the new password and the open
    // state still show after the refused attempt.
    EXPECT_NE(script().find("account EXPIRED new_pw open"), std::string::npos) << script();
}

TEST_F(StubClientTest, AnExpiringPasswordWarnsAndTheLogonStands) {
    // SQLCode and SQLDBCode both stay 0 while SQLErrText carries the warning, so empty text cannot
    // be used as the test of success.
    write_script("account SOON soon_pw grace\n");
    auto t = transaction("SOON", "soon_pw");
    t->Connect();
    EXPECT_EQ(t->SQLCode, 0);
    EXPECT_EQ(t->SQLDBCode, 0);
    EXPECT_TRUE(t->IsConnected());
    EXPECT_EQ(t->SQLErrText, "ORA-28002: the password will expire within 7 days");
}

// Extra spaces and lower case in LogID still select the mode, the user is logged as typed, "/"
// logons ignore any password, a missing privilege gives 1031 and a wrong password 1017.
TEST_F(StubClientTest, AdministrativeLogonsAskForTheirModeAndNeedThePrivilege) {
    struct Case {
        const char* log_id;
        const char* password;
        const char* logged;  // the OCISessionBegin line
        long code;
    } const cases[] = {
        {"SYS AS SYSDBA", "change_on_install", "user=SYS cred=RDBMS mode=SYSDBA", 0},
        {"  sys   as   sysdba ", "change_on_install", "user=sys cred=RDBMS mode=SYSDBA", 0},
        {"/ AS SYSDBA", "", "user=/ cred=EXT mode=SYSDBA", 0},
        {"/ as sysdba", "ignored", "user=/ cred=EXT mode=SYSDBA", 0},
        {"oper as sysoper", "oper_pw", "user=oper cred=RDBMS mode=SYSOPER", 0},
        {"OPER AS SYSBACKUP", "oper_pw", "user=OPER cred=RDBMS mode=SYSBACKUP", 0},
        {"GUARD AS SYSDG", "guard_pw", "user=GUARD cred=RDBMS mode=SYSDG", 0},
        {"GUARD AS SYSKM", "guard_pw", "user=GUARD cred=RDBMS mode=SYSKM", 0},
        {"SCOTT AS SYSDBA", "tiger", "user=SCOTT cred=RDBMS mode=SYSDBA", 1031},
        {"SYS AS SYSOPER", "change_on_install", "user=SYS cred=RDBMS mode=SYSOPER", 1031},
        {"SYS", "change_on_install", "user=SYS cred=RDBMS mode=DEFAULT", 0},
        {"SYS AS SYSDBA", "wrong", "user=SYS cred=RDBMS mode=SYSDBA", 1017},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log_id);
        auto t = transaction(c.log_id, c.password);
        t->Connect();
        EXPECT_EQ(t->SQLDBCode, c.code) << t->SQLErrText;
        EXPECT_EQ(t->IsConnected(), c.code == 0);
        EXPECT_TRUE(logged(std::string("OCISessionBegin ") + c.logged)) << log();
        EXPECT_EQ(t->LogID, c.log_id) << "the transaction keeps what was typed";
    }
}

// Runs a connect on a worker, as the front end does, until the stub has
// reached the call named.
class BlockedConnect {
  public:
    explicit BlockedConnect(Transaction& t)
        : worker_([this, &t] {
              t.Connect();
              ended_ = true;
          }) {}
    // Joining here covers a test that returns early; after join() the thread is no longer joinable
    // and this does nothing.
    ~BlockedConnect() {
        if (worker_.joinable()) worker_.join();
    }
    bool ended() const { return ended_; }
    void join() { worker_.join(); }

  private:
    std::atomic<bool> ended_ = false;
    std::thread worker_;
};

// The stub holds one call, attach or session begin; once the log shows that call has started,
// Cancel must end it with 1013, break, reset and free the environment.
TEST_F(StubClientTest, CancelBreaksTheCallUnderWayWithOra01013) {
    struct Case {
        const char* delay;
        const char* blocked_in;
    } const cases[] = {
        {"delay attach 20000\n", "OCIServerAttach ORCL"},
        {"delay logon 20000\n", "OCISessionBegin user=SCOTT cred=RDBMS mode=DEFAULT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked_in);
        // Removing the log makes logged() see only this case's lines.
        std::filesystem::remove(script_.string() + ".log");
        write_script(c.delay);
        auto t = transaction("SCOTT", "tiger");
        ConnectCancel cancel;
        t->Cancel = &cancel;
        BlockedConnect connect(*t);
        ASSERT_TRUE(eventually([&] { return logged(c.blocked_in); })) << log();
        cancel.cancel();
        // Long before the stub's delay would have ended the call.
        EXPECT_TRUE(eventually([&] { return connect.ended(); }));
        connect.join();
        EXPECT_EQ(t->SQLDBCode, 1013);
        EXPECT_EQ(t->SQLErrText, "ORA-01013: user requested cancel of current operation");
        EXPECT_FALSE(t->IsConnected());
        EXPECT_TRUE(logged("OCIBreak"));
        // The call that heeded the break may end on its own thread just after.
        EXPECT_TRUE(eventually([&] { return log().ends_with("OCIHandleFree ENV\n"); })) << log();
        EXPECT_TRUE(logged("OCIReset"));
    }
}

// A cancel already set before Connect gives 1013 without contacting any server.
TEST_F(StubClientTest, ACancelBeforeTheConnectStartsReachesNoServer) {
    auto t = transaction("SCOTT", "tiger");
    ConnectCancel cancel;
    cancel.cancel();
    t->Cancel = &cancel;
    t->Connect();
    EXPECT_EQ(t->SQLDBCode, 1013);
    EXPECT_FALSE(logged("OCIServerAttach ORCL"));
}

TEST_F(StubClientTest, AConnectThatOutlastsItsTimeOutEndsWithOra12170) {
    // A connect time-out of 1 against an attach delay of 60000 ends with 12170 and a break.
    write_script("delay attach 60000\n");
    auto t = transaction("SCOTT", "tiger");
    t->ConnectTimeout = 1;
    t->Connect();
    EXPECT_EQ(t->SQLDBCode, 12170);
    EXPECT_EQ(t->SQLErrText, "ORA-12170: TNS:Connect timeout occurred");
    EXPECT_TRUE(logged("OCIBreak"));

    // Within its time-out a connect is not broken.
    write_script("delay attach 50\n");
    // The log is removed so the first part's OCIBreak cannot fail the check that the quick connect
    // made none.
    std::filesystem::remove(script_.string() + ".log");
    auto quick = transaction("SCOTT", "tiger");
    quick->ConnectTimeout = 30;
    quick->Connect();
    EXPECT_EQ(quick->SQLCode, 0) << quick->SQLErrText;
    EXPECT_FALSE(logged("OCIBreak"));
}

}  // namespace
}  // namespace nuvra::db::testing
