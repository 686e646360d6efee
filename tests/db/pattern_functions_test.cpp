// The sessions' like() and glob() give what SQLite's built-in ones give, case
// folding, ESCAPE, sets, multi-byte and malformed UTF-8 and NULs included.
#include "db/local/pattern_functions.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace nuvra::db::testing {
namespace {

// What one call gave: its value as text ("1", "0", "null") or its error.
std::string outcome(sqlite3* db, const char* sql, const std::vector<std::string>& args) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return std::string("prepare: ") + sqlite3_errmsg(db);
    for (std::size_t i = 0; i < args.size(); ++i)
        sqlite3_bind_text(stmt, static_cast<int>(i + 1), args[i].data(),
                          static_cast<int>(args[i].size()), SQLITE_TRANSIENT);
    std::string out;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        out = sqlite3_column_type(stmt, 0) == SQLITE_NULL
                  ? "null"
                  : std::to_string(sqlite3_column_int(stmt, 0));
    else
        out = std::string("error: ") + sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return out;
}

// Four connections: SQLite's own LIKE folding case and telling it apart, and
// ours both ways; GLOB is the same in each pair.
class PatternFunctions : public ::testing::Test {
  protected:
    void SetUp() override {
        for (sqlite3** db : {&theirs_folding_, &theirs_exact_, &ours_folding_, &ours_exact_}) {
            ASSERT_EQ(sqlite3_open(":memory:", db), SQLITE_OK);
            sqlite3_limit(*db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 40);
        }
        ASSERT_EQ(sqlite3_exec(theirs_exact_, "PRAGMA case_sensitive_like = ON", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        ASSERT_TRUE(register_pattern_functions(ours_folding_, deadline_, true));
        ASSERT_TRUE(register_pattern_functions(ours_exact_, deadline_, false));
    }
    void TearDown() override {
        for (sqlite3* db : {theirs_folding_, theirs_exact_, ours_folding_, ours_exact_})
            sqlite3_close(db);
    }

    // Every form of the call gives the same on both sides; false at the first
    // difference, which the failure names.
    void expect_same(const std::string& pattern, const std::string& text,
                     const std::string& escape) {
        struct Form {
            const char* sql;
            std::vector<std::string> args;
        } const forms[] = {
            {"SELECT ?2 LIKE ?1", {pattern, text}},
            {"SELECT like(?1, ?2, ?3)", {pattern, text, escape}},
            {"SELECT ?2 GLOB ?1", {pattern, text}},
            {"SELECT like(CAST(?1 AS BLOB), ?2)", {pattern, text}},
        };
        for (const auto& form : forms) {
            for (auto [theirs, ours] :
                 {std::pair{theirs_folding_, ours_folding_}, {theirs_exact_, ours_exact_}}) {
                const std::string expected = outcome(theirs, form.sql, form.args);
                ASSERT_EQ(outcome(ours, form.sql, form.args), expected)
                    << form.sql << " pattern '" << pattern << "' text '" << text << "' escape '"
                    << escape << "'"
                    << (theirs == theirs_exact_ ? " telling case apart" : " folding case");
            }
        }
    }

    StatementDeadline deadline_;  // not started: matching runs to its end
    sqlite3* theirs_folding_ = nullptr;
    sqlite3* theirs_exact_ = nullptr;
    sqlite3* ours_folding_ = nullptr;
    sqlite3* ours_exact_ = nullptr;
};

TEST_F(PatternFunctions, ChosenCasesGiveWhatSqlitesOwnGive) {
    using namespace std::string_literals;
    struct {
        std::string pattern, text, escape;
    } const cases[] = {
        {"", "", "\\"},
        {"", "a", "\\"},
        {"%", "", "\\"},
        {"abc", "ABC", "\\"},
        {"a%c", "abbbc", "\\"},
        {"a_c",
         "a\xc3\xa9"
         "c",
         "\\"},                          // '_' takes a two-byte character
        {"\xc3\xa9", "\xc3\x89", "\\"},  // no folding beyond A to Z
        {"%\xe4\xb8\xad%",
         "x\xe4\xb8\xad"
         "y",
         "\\"},
        {"%b", "aaaaaaab", "\\"},
        {"%a%a%b", "aaaaaaaa", "\\"},
        {"a\\%b", "a%b", "\\"},
        {"a\\%b", "axb", "\\"},
        {"a\\_b", "a_b", "\\"},
        {"abc\\", "abc", "\\"},  // an escape with nothing after it
        {"a%%b", "a%b", "%"},    // the escape is the wildcard itself
        {"a__b", "a_b", "_"},
        {"ab", "ab", ""},          // no escape character
        {"ab", "ab", "\\\\"},      // two
        {"ab", "ab", "\xc3\xa9"},  // one, of two bytes
        {"*[a-c]?", "xxbz", "\\"},
        {"[]]*", "]x", "\\"},
        {"[^a-c]", "d", "\\"},
        {"[^]]", "]", "\\"},
        {"[a-]", "-", "\\"},
        {"[--0]", "/", "\\"},
        {"[z-a]", "m", "\\"},
        {"*[", "x[", "\\"},  // a set left open
        {"[\xc3\xa0-\xc3\xbf]", "\xc3\xa9", "\\"},
        {"\xff\xfe", "\xfe\xff", "\\"},  // malformed: U+FFFD on both sides
        {"a\xc3", "a\xc3\xa9", "\\"},
        {"\xc0\x80", "\xef\xbf\xbd", "\\"},                // overlong: U+FFFD
        {"a"s + '\0' + "zzz", "a"s + '\0' + "yyy", "\\"},  // both end at the NUL
        {"%"s + '\0', "abc", "\\"},
        {std::string(40, '%'), "x", "\\"},  // the longest pattern allowed
        {std::string(41, '%'), "x", "\\"},  // one byte more: refused
    };
    for (const auto& c : cases) expect_same(c.pattern, c.text, c.escape);
}

TEST_F(PatternFunctions, RandomCasesGiveWhatSqlitesOwnGive) {
    // Characters that mean something to one of the two, in both cases, with
    // multi-byte and malformed ones.
    const std::vector<std::string> pieces = {"a",
                                             "A",
                                             "b",
                                             "B",
                                             "z",
                                             "%",
                                             "_",
                                             "*",
                                             "?",
                                             "[",
                                             "]",
                                             "^",
                                             "-",
                                             "\\",
                                             "!",
                                             "\xc3\xa9",
                                             "\xc3\x89",
                                             "\xe4\xb8\xad",
                                             "\xf0\x9f\x98\x80",
                                             "\xff",
                                             "\x80",
                                             "\xc3"};
    std::mt19937 random(20240611);
    auto text_of = [&](int longest) {
        std::string out;
        const int n = std::uniform_int_distribution<int>(0, longest)(random);
        for (int i = 0; i < n; ++i)
            out += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        return out;
    };
    for (int i = 0; i < 10000; ++i) {
        const std::string text = text_of(8);
        // Often a piece of the text, so that matches are common too.
        std::string pattern = text_of(6);
        if (i % 3 == 0 && !text.empty()) pattern = "%" + text.substr(text.size() / 2) + "*";
        const std::string escape = i % 5 == 0 ? "%" : i % 5 == 1 ? "_" : i % 5 == 2 ? "a" : "\\";
        expect_same(pattern, text, escape);
        if (HasFatalFailure()) return;
    }
}

TEST_F(PatternFunctions, AMatchStopsOnceTheStatementsTimeIsUp) {
    // Thousands of steps for each start of the long text.
    const std::string text(100000, 'a');
    const std::string slow = "%" + std::string(30, 'a') + "b";
    EXPECT_EQ(outcome(ours_exact_, "SELECT ?2 LIKE ?1", {slow, text}), "0") << "runs to its end";
    deadline_.start(std::chrono::milliseconds(0));
    const std::string stopped = "error: ORA-02393: exceeded call limit on CPU usage";
    EXPECT_EQ(outcome(ours_exact_, "SELECT ?2 LIKE ?1", {slow, text}), stopped);
    EXPECT_EQ(outcome(ours_folding_, "SELECT like(?1, ?2, '!')", {slow, text}), stopped);
    std::string glob = slow;
    glob.front() = '*';
    EXPECT_EQ(outcome(ours_exact_, "SELECT ?2 GLOB ?1", {glob, text}), stopped);
    EXPECT_EQ(outcome(ours_exact_, "SELECT ?2 LIKE ?1", {"a%", text}), "1")
        << "a match decided in few steps is not stopped";
}

}  // namespace
}  // namespace nuvra::db::testing
