// A logon to a local server that another program holds locked: it waits for
// the lock until Cancel or the connect's time-out, and leaves nothing behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "db/local/connect_wait.hpp"
#include "db/local/local_server_file.hpp"
#include "db/local/sqlite_handle.hpp"
#include "server_fixture.hpp"

namespace nuvra::db::testing {
namespace {

class LocalConnectWaitTest : public ServerFixture {
  protected:
    // Holds the server file's write lock, as another program would.
    void lock() {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "TESTDB.db").c_str(), &raw), SQLITE_OK);
        holder_.reset(raw);
        ASSERT_EQ(sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void unlock() { holder_.reset(); }

    std::unique_ptr<Transaction> transaction() {
        auto t = std::make_unique<Transaction>(*registry_);
        t->DBMS = "O73";
        t->ServerName = "@TESTDB";
        t->LogID = "WB";
        t->LogPass = "WB_pw";
        return t;
    }

    long sessions() {
        auto t = logon("SYSTEM");
        long count = -1;
        t->SelectInto("SELECT count(*) FROM sys.v_$session", {&count});
        return count;
    }

    SqliteDb holder_;
};

TEST_F(LocalConnectWaitTest, CancelEndsTheWaitForALockedServerWithOra01013) {
    lock();
    auto t = transaction();
    ConnectCancel cancel;
    t->Cancel = &cancel;
    std::atomic<bool> ended = false;
    std::thread worker([&] {
        t->Connect();
        ended = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel.cancel();
    // Well before the engine's busy time-out would have ended it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!ended && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ended) << "Cancel ended the wait";
    worker.join();
    EXPECT_EQ(t->SQLDBCode, 1013) << t->SQLErrText;
    EXPECT_EQ(t->SQLErrText, "ORA-01013: user requested cancel of current operation");
    EXPECT_FALSE(t->IsConnected());

    unlock();
    const long before = sessions();
    auto again = transaction();
    again->Connect();
    EXPECT_EQ(again->SQLCode, 0) << again->SQLErrText;
    EXPECT_EQ(sessions(), before + 1) << "the cancelled logon left no session behind";
}

TEST_F(LocalConnectWaitTest, TheConnectTimeOutBoundsTheWait) {
    lock();
    auto t = transaction();
    t->ConnectTimeout = 1;
    const auto start = std::chrono::steady_clock::now();
    t->Connect();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(t->SQLDBCode, 54) << t->SQLErrText;
    EXPECT_LT(waited, std::chrono::milliseconds(kBusyTimeoutMs - 1000))
        << "one second, not the engine's own busy time-out";
}

// The time-out counts from when the logon starts to wait for the lock: what
// went before it (the password check, however slow) is not counted.
TEST_F(LocalConnectWaitTest, TheTimeOutCountsFromWhenTheWaitStarts) {
    ConnectRequest request;
    request.connect_timeout = 1;
    ConnectWait wait(request);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "TESTDB.db").c_str(), &raw), SQLITE_OK);
    SqliteDb waiter(raw);
    wait.install(raw);
    // A password check slower than the whole time-out.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    wait.start();
    lock();
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        unlock();
    });
    const int rc = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    releaser.join();
    EXPECT_EQ(rc, SQLITE_OK) << "waited for the lock: " << sqlite3_errmsg(raw);
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Each logon hashes its password before it asks for the lock; on a busy
// machine the hashing of many at once takes longer than the time-out, and
// still none may be refused while the others get in.
TEST_F(LocalConnectWaitTest, FortyLogonsAtOnceAreAllLetIn) {
    constexpr int kLogons = 40;
    std::vector<DbError> errors(kLogons);
    std::atomic<int> ready = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < kLogons; ++i)
        threads.emplace_back([&, i] {
            InterfaceRegistry registry(dir_);  // a connection of its own
            Transaction t(registry);
            t.DBMS = "O73";
            t.ServerName = "TESTDB";
            t.LogID = "WB";
            t.LogPass = "WB_pw";
            ++ready;
            while (ready < kLogons) std::this_thread::yield();
            t.Connect();
            errors[i] = {t.SQLDBCode, t.SQLErrText};
            t.Disconnect();
        });
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < kLogons; ++i)
        EXPECT_EQ(errors[i].code, 0) << "logon " << i << ": " << errors[i].text;
}

}  // namespace
}  // namespace nuvra::db::testing
