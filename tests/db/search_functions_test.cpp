// The sessions' instr(), replace() and two-argument trims give what SQLite's
// built-in ones give, for texts, blobs, numbers, NULL, malformed UTF-8 and
// NULs, and a trim set is as long as a LIKE pattern at most.
#include "db/local/search_functions.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace nuvra::db::testing {
namespace {

struct Arg {
    enum class Kind { text, blob, integer, null };
    Kind kind = Kind::text;
    std::string bytes;  // the integer's digits for an integer
};

Arg text(std::string s) { return {Arg::Kind::text, std::move(s)}; }
Arg blob(std::string s) { return {Arg::Kind::blob, std::move(s)}; }

// What one call gave: its type and bytes, or its error.
std::string outcome(sqlite3* db, const std::string& call, const std::vector<Arg>& args) {
    const std::string sql = "SELECT " + call;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return std::string("prepare: ") + sqlite3_errmsg(db);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const int n = static_cast<int>(i + 1);
        const auto& a = args[i];
        switch (a.kind) {
            case Arg::Kind::text:
                sqlite3_bind_text(stmt, n, a.bytes.data(), static_cast<int>(a.bytes.size()),
                                  SQLITE_TRANSIENT);
                break;
            case Arg::Kind::blob:
                sqlite3_bind_blob(stmt, n, a.bytes.data(), static_cast<int>(a.bytes.size()),
                                  SQLITE_TRANSIENT);
                break;
            case Arg::Kind::integer:
                sqlite3_bind_int64(stmt, n, std::stoll(a.bytes));
                break;
            case Arg::Kind::null:
                sqlite3_bind_null(stmt, n);
                break;
        }
    }
    std::string out;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const char* const types[] = {"?", "integer", "real", "text", "blob", "null"};
        const int type = sqlite3_column_type(stmt, 0);
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        out =
            std::string(types[type]) + " '" +
            std::string(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))) +
            "'";
    } else
        out = std::string("error: ") + sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return out;
}

constexpr int kLongestValue = 1000;

class SearchFunctions : public ::testing::Test {
  protected:
    void SetUp() override {
        for (sqlite3** db : {&theirs_, &ours_}) {
            ASSERT_EQ(sqlite3_open(":memory:", db), SQLITE_OK);
            sqlite3_limit(*db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 40);
            sqlite3_limit(*db, SQLITE_LIMIT_LENGTH, kLongestValue);
        }
        ASSERT_TRUE(register_search_functions(ours_, deadline_));
    }
    void TearDown() override {
        sqlite3_close(theirs_);
        sqlite3_close(ours_);
    }

    void expect_same(const std::string& call, const std::vector<Arg>& args) {
        const std::string expected = outcome(theirs_, call, args);
        ASSERT_EQ(outcome(ours_, call, args), expected) << call << describe(args);
    }
    static std::string describe(const std::vector<Arg>& args) {
        std::string out;
        for (const auto& a : args) {
            out += a.kind == Arg::Kind::blob   ? " blob '"
                   : a.kind == Arg::Kind::null ? " null '"
                                               : " '";
            for (const unsigned char c : a.bytes) {
                static const char* const digits = "0123456789abcdef";
                if (c >= 0x20 && c < 0x7f)
                    out += static_cast<char>(c);
                else
                    out += std::string("\\x") + digits[c >> 4] + digits[c & 15];
            }
            out += "'";
        }
        return out;
    }
    void expect_all_same(const Arg& a, const Arg& b, const Arg& c) {
        expect_same("instr(?1, ?2)", {a, b});
        expect_same("replace(?1, ?2, ?3)", {a, b, c});
        expect_same("ltrim(?1, ?2)", {a, b});
        expect_same("rtrim(?1, ?2)", {a, b});
        expect_same("trim(?1, ?2)", {a, b});
    }

    StatementDeadline deadline_;
    sqlite3* theirs_ = nullptr;
    sqlite3* ours_ = nullptr;
};

TEST_F(SearchFunctions, ChosenCasesGiveWhatSqlitesOwnGive) {
    using namespace std::string_literals;
    const Arg null{Arg::Kind::null, ""};
    const Arg number{Arg::Kind::integer, "12345"};
    struct {
        Arg a, b, c;
    } const cases[] = {
        {text("hello world"), text("o"), text("0")},
        {text("hello"), text(""), text("x")},
        {text(""), text("a"), text("x")},
        {text("aaaa"), text("aa"), text("b")},  // not overlapping
        {text("abcabc"), text("abc"), text("")},
        {text("x\xc3\xa9y\xc3\xa9"), text("y"), text("\xe4\xb8\xad")},  // characters, not bytes
        {text("\xc3\xa9\xc3\xa9"), text("\xa9"), text("-")},            // a byte inside a character
        {text("\x80\x80\x80"), text("\x80"), text("-")},                // continuation bytes only
        {text("a\x80"
              "b"),
         text("\x80"
              "b"),
         text("-")},
        {text("a"s + '\0' + "b"), text("b"), text("c")},  // past a NUL
        {text("ab"), text("\0b"s), text("c")},            // an old text starting with NUL
        {blob("a\0b\0c"s), blob("\0c"s), blob("Z")},
        {blob("abc"), text("c"), text("Z")},
        {text("abc"), blob("bc"), blob("Z")},
        {blob(""), blob("x"), blob("")},
        {number, text("3"), number},
        {text("123"), number, text("x")},
        {null, text("a"), text("b")},
        {text("a"), null, text("b")},
        {text("a"), text("a"), null},
        {text("  xx  "), text(" "), text("")},
        {text("xyxzyx"), text("xy"), text("")},
        {text("\xc3\xa9\xc3\xa8"
              "a\xc3\xa9"),
         text("\xc3\xa9\xc3\xa8"), text("")},
        {text("\xc3\xa9"
              "a"),
         text("\xc3"), text("")},  // a lead byte on its own in the set
        {text("\xc3\xa9"
              "a"),
         text("a\xa9\xc3"), text("")},
        {text("zzz"), text("a"s + '\0' + "z"), text("")},               // the set ends at its NUL
        {text(std::string(kLongestValue, 'a')), text("b"), text("c")},  // fills a value
        {text(std::string(kLongestValue - 1, 'a')), text("b"), text("c")},
        {text(std::string(499, 'a') + "bb"), text("a"), text("aa")},  // grows to the longest
        {text(std::string(500, 'a') + "b"), text("a"), text("aa")},   // and one byte past it
        {text("abc"), text(std::string(40, 'a')), text("")},          // the longest set
    };
    for (const auto& c : cases) {
        expect_all_same(c.a, c.b, c.c);
        if (HasFatalFailure()) return;
    }
}

TEST_F(SearchFunctions, RandomCasesGiveWhatSqlitesOwnGive) {
    const std::vector<std::string> pieces = {"a",
                                             "b",
                                             "ab",
                                             "\xc3\xa9",
                                             "\xc3",
                                             "\xa9",
                                             "\x80",
                                             "\xe4\xb8\xad",
                                             "\xf0\x9f\x98\x80",
                                             " ",
                                             std::string(1, '\0')};
    std::mt19937 random(7);
    auto bytes = [&](int longest) {
        std::string out;
        const int n = std::uniform_int_distribution<int>(0, longest)(random);
        for (int i = 0; i < n; ++i)
            out += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        return out;
    };
    auto arg = [&](int longest) {
        return std::uniform_int_distribution<int>(0, 3)(random) == 0 ? blob(bytes(longest))
                                                                     : text(bytes(longest));
    };
    for (int i = 0; i < 4000; ++i) {
        const Arg a = arg(10);
        Arg b = arg(3);
        // Often a piece of the first, so that matches are common.
        if (i % 2 == 0 && a.bytes.size() > 2) b.bytes = a.bytes.substr(a.bytes.size() / 3, 2);
        expect_all_same(a, b, arg(4));
        if (HasFatalFailure()) return;
    }
}

TEST_F(SearchFunctions, ATrimSetIsAsLongAsALikePatternAtMost) {
    const Arg set = text(std::string(41, 'a'));
    for (const char* call : {"ltrim(?1, ?2)", "rtrim(?1, ?2)", "trim(?1, ?2)"})
        EXPECT_EQ(outcome(ours_, call, {text("abc"), set}),
                  "error: ORA-00910: specified length too long for its datatype")
            << call;
}

TEST_F(SearchFunctions, ATrimStopsOnceTheStatementsTimeIsUp) {
    const Arg long_text = text(std::string(kLongestValue, 'a'));
    sqlite3_limit(ours_, SQLITE_LIMIT_LENGTH, 1000000);
    const Arg longer = text(std::string(100000, 'a'));
    EXPECT_EQ(outcome(ours_, "length(ltrim(?1, 'a'))", {longer}), "integer '0'")
        << "runs to its end";
    deadline_.start(std::chrono::milliseconds(0));
    for (const char* call : {"ltrim(?1, 'a')", "rtrim(?1, 'a')", "trim(?1, 'a')"})
        EXPECT_EQ(outcome(ours_, call, {longer}),
                  "error: ORA-02393: exceeded call limit on CPU usage")
            << call;
    EXPECT_EQ(outcome(ours_, "trim(?1, 'b')", {long_text}), "text '" + long_text.bytes + "'")
        << "a trim of few steps is not stopped";
}

}  // namespace
}  // namespace nuvra::db::testing
