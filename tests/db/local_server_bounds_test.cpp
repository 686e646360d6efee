// One statement cannot hold the server for long or take its memory, whatever
// it calls, and what a session stores is bounded and goes with it. Each
// refusal is an Oracle error and the session goes on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/local/bounded_functions.hpp"
#include "db/local/local_interface.hpp"
#include "server_fixture.hpp"

namespace nuvra::db::testing {
namespace {

class Bounds : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        LocalInterface local(dir_);
        ConnectRequest request;
        request.server_name = "TESTDB";
        request.log_id = "WB";
        request.log_pass = "WB_pw";
        auto opened = local.connect(request);
        ASSERT_TRUE(opened) << opened.error().text;
        session_ = std::move(*opened);
    }
    long code_of(const std::string& sql) {
        auto rows = session_->query(sql, {}, 10);
        return rows ? 0 : rows.error().code;
    }
    std::unique_ptr<Session> session_;
};

TEST_F(Bounds, EachLimitTakesItsLastValueAndRefusesTheFirstBeyond) {
    const std::string widest = std::to_string(kWidestField);
    const std::string wider = std::to_string(kWidestField + 1);
    struct {
        std::string sql;
        long code;
    } const cases[] = {
        {"SELECT length(printf('%." + widest + "c', 'x')) FROM dual", 0},
        {"SELECT length(printf('%." + wider + "c', 'x')) FROM dual", 1489},
        {"SELECT length(printf('%.*c', " + widest + ", 'x')) FROM dual", 0},
        {"SELECT length(printf('%.*c', 2000000000, 'x')) FROM dual", 1489},
        {"SELECT length(format('%" + wider + "d', 1)) FROM dual", 1489},
        {"SELECT length(printf('%-*d', " + widest + ", 1)) FROM dual", 0},
        {"SELECT printf('%s-%d-%5.2f', 'a', 7, 3.14159) FROM dual", 0},
        {"SELECT 1 FROM dual WHERE 'x' LIKE '" + std::string(4000, '%') + "'", 0},
        {"SELECT 1 FROM dual WHERE 'x' LIKE '" + std::string(4001, '%') + "'", 910},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(code_of(c.sql), c.code) << c.sql.substr(0, 120);
        EXPECT_EQ(code_of("SELECT 'on' FROM dual"), 0) << "the session goes on";
    }
    auto printed =
        session_->query("SELECT printf('%s-%d-%5.2f', 'a', 7, 3.14159) FROM dual", {}, 1);
    ASSERT_TRUE(printed);
    EXPECT_EQ(std::get<std::string>((*printed)[0][0]), "a-7- 3.14");
}

TEST_F(Bounds, TheStatementsLengthIsCheckedBeforeItIsRead) {
    const std::string head = "SELECT 1 FROM dual -- ";
    EXPECT_EQ(code_of(head + std::string(1024 * 1024 - head.size(), 'x')), 0);
    EXPECT_EQ(code_of(head + std::string(1024 * 1024 - head.size() + 1, 'x')), 910);
    // Unterminated: read at all, it would be another error.
    EXPECT_EQ(code_of("SELECT '" + std::string(200 * 1024 * 1024, 'x')), 910);
}

TEST_F(Bounds, ASessionStoresBoundedSettingsThatEndWithIt) {
    EXPECT_TRUE(session_->execute("ALTER SESSION SET p0 = '" + std::string(4000, 'v') + "'"));
    auto too_long = session_->execute("ALTER SESSION SET p0 = '" + std::string(4001, 'v') + "'");
    ASSERT_FALSE(too_long);
    EXPECT_EQ(too_long.error().code, 910);
    for (int i = 1; i < 64; ++i)
        ASSERT_TRUE(session_->execute("ALTER SESSION SET p" + std::to_string(i) + " = 1")) << i;
    auto one_more = session_->execute("ALTER SESSION SET p64 = 1");
    ASSERT_FALSE(one_more);
    EXPECT_EQ(one_more.error().code, 2248);
    EXPECT_TRUE(session_->execute("ALTER SESSION SET p63 = 2")) << "a stored name may change";

    auto stored = [&] {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(admin_->file().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw, "SELECT count(*) FROM srv_session_setting", -1, &stmt, nullptr);
        const int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        sqlite3_close(raw);
        return n;
    };
    EXPECT_EQ(stored(), 64);
    session_->disconnect();
    EXPECT_EQ(stored(), 0);
}

}  // namespace
}  // namespace nuvra::db::testing
