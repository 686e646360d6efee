// One statement cannot hold the server for long or take its memory, whatever
// it calls, and what a session stores is bounded and goes with it. Each
// refusal is an Oracle error and the session goes on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <set>

#include "db/local/bounded_functions.hpp"
#include "db/local/local_interface.hpp"
#include "db/local/local_session.hpp"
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
    // The first column of the first row as text, or the error's text.
    std::string first_of(const std::string& sql) {
        auto rows = session_->query(sql, {}, 1);
        if (!rows) return rows.error().text;
        if (rows->empty()) return "no row";
        const Value& v = rows->front().front();
        if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
        if (const auto* t = std::get_if<std::string>(&v)) return *t;
        return "?";
    }
    void set_call_limit(std::chrono::milliseconds limit) {
        auto* local = dynamic_cast<LocalSession*>(session_.get());
        ASSERT_NE(local, nullptr);
        local->set_call_limit(limit);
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
        {"SELECT ltrim('x', '" + std::string(4000, 'y') + "') FROM dual", 0},
        {"SELECT ltrim('x', '" + std::string(4001, 'y') + "') FROM dual", 910},
        {"SELECT trim('x', '" + std::string(4001, 'y') + "') FROM dual", 910},
        // json_patch(): the sizes of target and patch multiplied, 32768 * 32768 at most.
        {"SELECT json_patch('{\"a\":\"' || printf('%.*c', 32760, 'x') || '\"}', '{\"a\":\"' || "
         "printf('%.*c', 32760, 'y') || '\"}') FROM dual",
         0},
        {"SELECT json_patch('{\"a\":\"' || printf('%.*c', 32760, 'x') || '\"}', '{\"a\":\"' || "
         "printf('%.*c', 32761, 'y') || '\"}') FROM dual",
         910},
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

// A 16 MB text and what takes SQLite's own functions minutes over it.
const std::string kText = "hex(zeroblob(8000000))";
const std::string kSlowPattern = "hex(zeroblob(1998)) || '1'";  // 3997 bytes, no match
const std::string kRows =
    "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 300) ";

TEST_F(Bounds, NoStatementOutlivesItsCallLimitWhateverItCalls) {
    ASSERT_TRUE(admin_->grant_role("WB", "RESOURCE"));
    set_call_limit(std::chrono::milliseconds(500));
    const std::string cases[] = {
        "SELECT 1 FROM dual WHERE " + kText + " LIKE '%' || " + kSlowPattern,
        "SELECT 1 FROM dual WHERE " + kText + " LIKE '%' || " + kSlowPattern + " ESCAPE '!'",
        "SELECT 1 FROM dual WHERE " + kText + " GLOB '*' || " + kSlowPattern,
        "CREATE TABLE held AS SELECT 1 AS x FROM dual WHERE " + kText + " LIKE '%' || " +
            kSlowPattern,
        // Few engine steps a row, each a long one.
        // Summed, so that the first row needs them all.
        kRows + "SELECT sum(length(randomblob(16000000))) FROM r",
        kRows + "SELECT sum(length(upper(" + kText + " || i))) FROM r",
    };
    for (const auto& sql : cases) {
        EXPECT_EQ(code_of(sql), 2393) << sql.substr(0, 120);
        EXPECT_EQ(code_of("SELECT 'on' FROM dual"), 0) << "the session goes on";
    }
}

TEST_F(Bounds, SearchesTakeTimeThatGrowsWithTheTextNotWithTheNeedle) {
    // SQLite's own take seconds to minutes over these; within the call limit
    // they give their answer.
    const std::string text = "hex(zeroblob(2000000))";           // 4 MB of '0'
    const std::string needle = "hex(zeroblob(50000)) || '1'";    // 100001 bytes
    const std::string set = "printf('%.*c', 3999, 'a') || '0'";  // the longest set
    EXPECT_EQ(first_of("SELECT instr(" + text + ", " + needle + ") FROM dual"), "0");
    EXPECT_EQ(first_of("SELECT instr(" + text + " || " + needle + ", " + needle + ") FROM dual"),
              "4000001");
    EXPECT_EQ(first_of("SELECT length(replace(" + text + ", " + needle + ", 'x')) FROM dual"),
              "4000000");
    EXPECT_EQ(first_of("SELECT length(ltrim(" + text + ", " + set + ")) FROM dual"), "0");
    EXPECT_EQ(first_of("SELECT length(rtrim(" + text + " || 'b', " + set + ")) FROM dual"),
              "4000001");
}

TEST_F(Bounds, AStatementHoldingMoreThanTheHeapCapFailsWithOutOfMemory) {
    // A lower cap for this test: a hundred rows of 1 MB to sort are more
    // than it, and are never written to disk instead.
    struct HeapCap {
        sqlite3_int64 before = sqlite3_hard_heap_limit64(64LL * 1024 * 1024);
        ~HeapCap() { sqlite3_hard_heap_limit64(before); }
    } cap;
    set_call_limit(std::chrono::seconds(60));
    EXPECT_EQ(code_of("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE "
                      "i < 100) SELECT i, zeroblob(1000000) AS b FROM r ORDER BY b"),
              4030);
    EXPECT_EQ(code_of("SELECT 'on' FROM dual"), 0) << "the session goes on";
}

TEST_F(Bounds, ThreeHundredRowsOfSixteenMegabytesToSortEndInTime) {
    set_call_limit(std::chrono::milliseconds(500));
    const std::set<long> memory_or_time{4030, 2393};
    EXPECT_TRUE(
        memory_or_time.contains(code_of(kRows + "SELECT i, zeroblob(16000000) FROM r ORDER BY 2")));
    EXPECT_EQ(code_of("SELECT 'on' FROM dual"), 0) << "the session goes on";
}

TEST_F(Bounds, AJsonPatchResultStaysJson) {
    EXPECT_EQ(first_of("SELECT json_object('x', json_patch('{\"a\":1}', '{\"b\":2}')) FROM dual"),
              "{\"x\":{\"a\":1,\"b\":2}}");
}

TEST_F(Bounds, ViewsMayCallTheBoundedFunctionsAsSqlitesOwn) {
    ASSERT_TRUE(admin_->grant_role("WB", "RESOURCE"));
    ASSERT_EQ(code_of("CREATE VIEW calls AS SELECT printf('%d', 1) AS a, format('%s', 'b') AS b, "
                      "'c' LIKE 'c' AS c, like('d', 'd', '!') AS d, 'e' GLOB 'e' AS e, "
                      "instr('xf', 'f') AS f, replace('g', 'g', 'G') AS g, trim('xhx', 'x') AS h, "
                      "json_patch('{}', '{\"i\":1}') AS i FROM dual"),
              0);
    EXPECT_EQ(first_of("SELECT a || b || c || d || e || f || g || h || i FROM calls"),
              "1b1112Gh{\"i\":1}");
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
