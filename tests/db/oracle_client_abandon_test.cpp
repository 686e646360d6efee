// Cancel and the connect time-out against a client that does not break an
// attach under way, as a real one reaching a host that does not answer: the
// person gets the dialog back long before the attach ends, and the call left
// behind frees its handles when it ends, taking down a late success.
#include <atomic>
#include <thread>

#include "stub_client_fixture.hpp"

namespace nuvra::db::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The attach blocks this long unless the network answers earlier: far
// beyond every bound below, so a return before it is the connect's doing.
constexpr const char* kStuckAttach = "delay attach 20000 unbreakable\n";
constexpr auto kLongBeforeTheAttachEnds = std::chrono::seconds(10);

class AbandonTest : public StubClientTest {
  protected:
    // The network answers the attach at last.
    void release() { std::ofstream(script_.string() + ".release"); }
};

TEST_F(AbandonTest, CancelGivesTheDialogBackAndALateSuccessIsTakenDown) {
    write_script(kStuckAttach);
    auto t = transaction("SCOTT", "tiger");
    auto cancel = std::make_unique<ConnectCancel>();
    t->Cancel = cancel.get();
    std::atomic<bool> ended = false;
    std::thread worker([&] {
        t->Connect();
        ended = true;
    });
    ASSERT_TRUE(eventually([&] { return logged("OCIServerAttach ORCL"); })) << log();
    const auto pressed = Clock::now();
    cancel->cancel();
    EXPECT_TRUE(eventually([&] { return ended.load(); }));
    worker.join();
    EXPECT_LT(Clock::now() - pressed, kLongBeforeTheAttachEnds);
    EXPECT_EQ(t->SQLDBCode, 1013);
    EXPECT_EQ(t->SQLErrText, "ORA-01013: user requested cancel of current operation");
    EXPECT_FALSE(t->IsConnected());
    EXPECT_TRUE(logged("OCIBreak"));
    EXPECT_FALSE(logged("OCIHandleFree ENV")) << "the attach is still blocked";

    // The dialog and its transaction may be gone before the attach ends.
    t.reset();
    cancel.reset();
    release();
    ASSERT_TRUE(eventually([&] { return logged("OCIHandleFree ENV"); })) << log();
    const std::string text = log();
    EXPECT_NE(text.find("OCIServerAttach ORCL\nOCIBreak\nOCIReset\nOCIServerDetach\n"
                        "OCIHandleFree ENV\n"),
              std::string::npos)
        << text;
    EXPECT_FALSE(logged("OCISessionBegin user=SCOTT cred=RDBMS mode=DEFAULT")) << "never used";
}

TEST_F(AbandonTest, TheTimeOutEndsTheWaitAndALateFailureFreesItsHandles) {
    write_script(kStuckAttach);
    // A TNS alias keeps the time-outs tnsnames.ora gives it: the client gets
    // none from here, and the attach goes on after the time-out.
    auto t = transaction("SCOTT", "tiger", "ELSEWHERE");
    t->ConnectTimeout = 1;
    const auto started = Clock::now();
    t->Connect();
    EXPECT_LT(Clock::now() - started, kLongBeforeTheAttachEnds);
    EXPECT_EQ(t->SQLDBCode, 12170);
    EXPECT_EQ(t->SQLErrText, "ORA-12170: TNS:Connect timeout occurred");
    EXPECT_EQ(calls("OCIServerAttach").at(0).args.at("dblink"), "ELSEWHERE");
    EXPECT_FALSE(logged("OCIHandleFree ENV"));
    t.reset();

    release();
    ASSERT_TRUE(eventually([&] { return logged("OCIHandleFree ENV"); })) << log();
    EXPECT_FALSE(logged("OCIServerDetach")) << "never attached";
}

TEST_F(AbandonTest, TheClientGetsTheTimeOutAndEndsTheAttachItself) {
    struct Case {
        const char* server;
        const char* dblink;  // what the client gets
    } const cases[] = {
        {"dbhost:1521/ORCL", "dbhost:1521/ORCL?connect_timeout=1&transport_connect_timeout=1"},
        {"(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=dbhost)(PORT=1521))"
         "(CONNECT_DATA=(SERVICE_NAME=ORCL)))",
         "(DESCRIPTION=(CONNECT_TIMEOUT=1)(TRANSPORT_CONNECT_TIMEOUT=1)"
         "(ADDRESS=(PROTOCOL=TCP)(HOST=dbhost)(PORT=1521))(CONNECT_DATA=(SERVICE_NAME=ORCL)))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        write_script(std::string(kStuckAttach) + "database " + c.server + "\n");
        clear_logs();
        auto t = transaction("SCOTT", "tiger", c.server);
        t->ConnectTimeout = 1;
        const auto started = Clock::now();
        t->Connect();
        EXPECT_LT(Clock::now() - started, kLongBeforeTheAttachEnds);
        EXPECT_EQ(t->SQLDBCode, 12170) << t->SQLErrText;
        ASSERT_EQ(calls("OCIServerAttach").size(), 1u);
        EXPECT_EQ(calls("OCIServerAttach")[0].args.at("dblink"), c.dblink);
        // Without the network ever answering.
        EXPECT_TRUE(eventually([&] { return logged("OCIHandleFree ENV"); })) << log();
    }
}

TEST_F(AbandonTest, WithinItsTimeOutASlowAttachLogsOn) {
    write_script("delay attach 300 unbreakable\n");
    auto t = transaction("SCOTT", "tiger");
    t->ConnectTimeout = 30;
    t->Connect();
    EXPECT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_TRUE(t->IsConnected());
    EXPECT_FALSE(logged("OCIBreak"));
}

}  // namespace
}  // namespace nuvra::db::testing
