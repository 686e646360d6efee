// Every statement this library sends, with its exact text, run on a real
// server file for each kind of account.
#include "session/library_statements.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "server_fixture.hpp"

namespace nuvra::db::testing {
namespace {

namespace q = session::statements;
constexpr const char* kQ1 = q::database_name;
constexpr const char* kQ2 = q::database_name_from_database;
constexpr const char* kQ3 = q::dba_role;
constexpr const char* kQ4 = q::version_synonym;
constexpr const char* kQ5 = q::base_version_synonym;
constexpr const char* kQ6 = q::banner;
constexpr const char* kQ7 = q::block_size;
constexpr const char* kQ8 = q::multiblock_read_count;
// The registered-user query as first written, with ' ' where the session id goes.
constexpr const char* kA1Stored =
    "SELECT internal_user_id FROM sys.v_$session s ,nuvra_user u WHERE ( UPPER ( s.osuser ) "
    "LIKE UPPER ( u.osuser ) OR u.osuser IS NULL ) AND s.username =u.connect_user AND s.audsid "
    "=' ' ";
constexpr const char* kA1 = q::registered_user;
constexpr const char* kA2 = q::workbench_role;
constexpr const char* kAlter = q::timed_statistics;

// Runs a single-row SELECT into `columns` text targets.
std::vector<std::string> select(Transaction& t, const char* sql, std::size_t columns,
                                const std::vector<Value>& binds = {}) {
    std::vector<std::string> v(columns, "<unset>");
    switch (columns) {
        case 1:
            t.SelectInto(sql, binds, {&v[0]});
            break;
        case 2:
            t.SelectInto(sql, binds, {&v[0], &v[1]});
            break;
        case 3:
            t.SelectInto(sql, binds, {&v[0], &v[1], &v[2]});
            break;
        default:
            t.SelectInto(sql, binds, {&v[0], &v[1], &v[2], &v[3]});
            break;
    }
    return v;
}

struct Case {
    const char* user;
    const char* name;
    const char* sql;
    std::size_t columns;
    long sqlcode;
    long sqldbcode;
    const char* second_column;  // what the statement's second column fetched (or "<unset>")
};

constexpr Case kCases[] = {
    {"SYSTEM", "Q1", kQ1, 4, 0, 0, "LOCAL"},
    {"SYSTEM", "Q2", kQ2, 4, 0, 0, "local"},
    {"SYSTEM", "Q3", kQ3, 2, 0, 0, "YES"},
    {"SYSTEM", "Q4", kQ4, 2, 0, 0, "nuvra_version_3.1"},
    {"SYSTEM", "Q5", kQ5, 2, 0, 0, "nuvra_base_version_2.0"},
    {"SYSTEM", "Q6", kQ6, 3, 0, 0, "ORACLE7"},
    {"SYSTEM", "Q7", kQ7, 2, 0, 0, "8"},
    {"SYSTEM", "Q8", kQ8, 2, 0, 0, "8"},
    {"SYSTEM", "A2", kA2, 2, 100, 0, "<unset>"},
    {"WB", "Q1", kQ1, 4, 0, 0, "LOCAL"},
    {"WB", "Q3", kQ3, 2, 100, 0, "<unset>"},
    {"WB", "Q4", kQ4, 2, 0, 0, "nuvra_version_3.1"},
    {"WB", "Q6", kQ6, 3, 0, 0, "ORACLE7"},
    {"WB", "Q7", kQ7, 2, 0, 0, "8"},
    {"WB", "A2", kA2, 2, 0, 0, "YES"},
    {"STRANGER", "Q3", kQ3, 2, 100, 0, "<unset>"},
    {"STRANGER", "Q5", kQ5, 2, 0, 0, "nuvra_base_version_2.0"},
    {"STRANGER", "A2", kA2, 2, 100, 0, "<unset>"},
    {"NOVER", "Q1", kQ1, 4, 0, 0, "LOCAL"},
    {"NOVER", "Q6", kQ6, 3, -1, 942, "<unset>"},
    {"NOVER", "Q8", kQ8, 2, 0, 0, "8"},
    {"NOVER", "A2", kA2, 2, 0, 0, "YES"},
};

class LibraryStatements : public ServerFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(LibraryStatements, GiveTheOutcomeTheLibraryReliesOn) {
    const Case& c = GetParam();
    auto t = logon(c.user);
    ASSERT_EQ(t->SQLCode, 0) << t->SQLErrText;
    const auto values = select(*t, c.sql, c.columns);
    EXPECT_EQ(t->SQLCode, c.sqlcode) << t->SQLErrText;
    EXPECT_EQ(t->SQLDBCode, c.sqldbcode);
    EXPECT_EQ(values[1], c.second_column);
    if (c.sqlcode == 0) {
        EXPECT_EQ(values[0], "nuvra");
    }
    if (c.sqldbcode == 942) {
        EXPECT_EQ(t->SQLErrText, "ORA-00942: table or view does not exist");
    }
}

INSTANTIATE_TEST_SUITE_P(All, LibraryStatements, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.user) + "_" + info.param.name;
});

TEST_F(LibraryStatements, Q1GivesThisSessionsIdAndTheServerTime) {
    auto t = logon("WB");
    std::string dummy, name, session_id, date;
    t->SelectInto(kQ1, {&dummy, &name, &session_id, &date});
    ASSERT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_FALSE(session_id.empty());
    EXPECT_GT(std::stol(session_id), 0);
    // DD-MON-YYYY HH24:MI:SS, e.g. 05-JAN-2024 13:07:59
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d)")))
        << date;
    long block = 0, count = 0;
    t->SelectInto(kQ7, {&dummy, &block});
    t->SelectInto(kQ8, {&dummy, &count});
    EXPECT_EQ(block, 8);
    EXPECT_EQ(count, 8);
}

TEST_F(LibraryStatements, A1FindsTheRegisteredUserOfThisVerySession) {
    struct {
        const char* user;
        long sqlcode;
        long id;
    } const cases[] = {{"WB", 0, 7}, {"NOVER", 0, 8}, {"STRANGER", 100, -5}, {"SYSTEM", 100, -5}};
    for (const auto& c : cases) {
        auto t = logon(c.user);
        std::string dummy, name, sid, date;
        t->SelectInto(kQ1, {&dummy, &name, &sid, &date});
        ASSERT_EQ(t->SQLCode, 0);
        std::optional<long> id = -5;
        t->SelectInto(kA1, {sid}, {&id});
        EXPECT_EQ(t->SQLCode, c.sqlcode) << c.user << " " << t->SQLErrText;
        EXPECT_EQ(id, c.id) << c.user;
        // The text as stored, without a bind, matches no session.
        t->SelectInto(kA1Stored, {&id});
        EXPECT_EQ(t->SQLCode, 100) << t->SQLErrText;
    }
}

TEST_F(LibraryStatements, A1MatchesTheOsUserPatternWithoutRegardToCase) {
    ASSERT_TRUE(admin_->register_user("STRANGER", "no-such-os-user", 9));
    auto t = logon("STRANGER");
    std::string dummy, name, sid, date;
    t->SelectInto(kQ1, {&dummy, &name, &sid, &date});
    long id = -1;
    t->SelectInto(kA1, {sid}, {&id});
    EXPECT_EQ(t->SQLCode, 100);
    EXPECT_EQ(id, -1);
}

TEST_F(LibraryStatements, AlterSessionIsRememberedForThatSessionOnly) {
    auto t = logon("WB");
    auto other = logon("STRANGER");
    t->ExecuteImmediate(kAlter);
    ASSERT_EQ(t->SQLCode, 0) << t->SQLErrText;
    const char* q = "SELECT value FROM v$parameter WHERE name = 'timed_statistics'";
    std::string mine, theirs;
    t->SelectInto(q, {&mine});
    other->SelectInto(q, {&theirs});
    EXPECT_EQ(mine, "TRUE");
    EXPECT_EQ(theirs, "FALSE");
}

TEST_F(LibraryStatements, VersionSynonymsArePointedByADbaOnly) {
    const char* drop = "drop public synonym nuvra_version";
    const char* create = "create public synonym nuvra_version for \"nuvra_version_3.1\"";
    auto user = logon("WB");
    user->ExecuteImmediate(drop);
    EXPECT_EQ(user->SQLCode, -1);
    EXPECT_EQ(user->SQLErrText, "ORA-01031: insufficient privileges");

    ASSERT_TRUE(admin_->point_synonym("NUVRA_VERSION", "nuvra_version_3.05"));
    auto dba = logon("SYSTEM");
    dba->ExecuteImmediate(drop);
    EXPECT_EQ(dba->SQLCode, 0) << dba->SQLErrText;
    std::string dummy, table = "kept";
    dba->SelectInto(kQ4, {&dummy, &table});
    EXPECT_EQ(dba->SQLCode, 100);
    EXPECT_EQ(table, "kept");
    dba->ExecuteImmediate(drop);
    EXPECT_EQ(dba->SQLDBCode, 1432);
    dba->ExecuteImmediate(create);
    EXPECT_EQ(dba->SQLCode, 0) << dba->SQLErrText;
    dba->ExecuteImmediate(create);
    EXPECT_EQ(dba->SQLDBCode, 955);
    user->SelectInto(kQ4, {&dummy, &table});
    EXPECT_EQ(table, "nuvra_version_3.1");  // the quoted name, exactly as written
}

TEST_F(LibraryStatements, OddInstallationsReadBackAsWritten) {
    ASSERT_TRUE(admin_->point_synonym("NUVRA_VERSION", "nuvra_version_2.5R"));
    ASSERT_TRUE(admin_->point_synonym("NUVRA_BASE_VERSION", "nuvra_base_version_3,1"));
    auto t = logon("WB");
    std::string dummy, version, base;
    t->SelectInto(kQ4, {&dummy, &version});
    t->SelectInto(kQ5, {&dummy, &base});
    EXPECT_EQ(version, "nuvra_version_2.5R");
    EXPECT_EQ(base, "nuvra_base_version_3,1");
}

TEST_F(LibraryStatements, EmptyDatabaseNameAndUnreadableDatabaseView) {
    ASSERT_TRUE(admin_->set_parameter("db_name", ""));
    ASSERT_TRUE(admin_->set_database_name("ProdDB01x"));
    auto t = logon("WB");
    std::string dummy, name = "before", sid, date;
    t->SelectInto(kQ1, {&dummy, &name, &sid, &date});
    EXPECT_EQ(t->SQLCode, 0);
    EXPECT_EQ(name, "");
    t->SelectInto(kQ2, {&dummy, &name, &sid, &date});
    EXPECT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_EQ(name, "proddb01");

    ASSERT_TRUE(admin_->revoke_view("WB", "v$database"));
    name = "before";
    t->SelectInto(kQ2, {&dummy, &name, &sid, &date});  // rights apply at once
    EXPECT_EQ(t->SQLDBCode, 942);
    EXPECT_EQ(name, "before");
    ASSERT_TRUE(admin_->grant_view("WB", "v$database"));
    t->SelectInto(kQ2, {&dummy, &name, &sid, &date});
    EXPECT_EQ(t->SQLCode, 0);
}

TEST_F(LibraryStatements, NullCountStaysNullAndBannerOfAnotherRelease) {
    ASSERT_TRUE(admin_->set_parameter("db_file_multiblock_read_count", std::nullopt));
    ASSERT_TRUE(admin_->set_banner({"Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production"}));
    auto t = logon("WB");
    std::string dummy;
    std::optional<long> count = 3;
    t->SelectInto(kQ8, {&dummy, &count});
    EXPECT_EQ(t->SQLCode, 0);
    EXPECT_EQ(count, std::nullopt);
    long plain = 3;
    t->SelectInto(kQ8, {&dummy, &plain});
    EXPECT_EQ(plain, 0);
    std::string name, banner;
    t->SelectInto(kQ6, {&dummy, &name, &banner});
    EXPECT_EQ(name, "ORACLE8");
    EXPECT_EQ(banner, "Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production");
}

TEST_F(LibraryStatements, LikeTellsUpperFromLowerCase) {
    ASSERT_TRUE(admin_->set_banner({"oracle7 lower 7.3"}));
    auto t = logon("WB");
    std::string dummy, name = "kept", banner;
    t->SelectInto("SELECT 'nuvra' ,banner ,banner FROM sys.v_$version WHERE banner LIKE '%ORACLE%'",
                  {&dummy, &name, &banner});
    EXPECT_EQ(t->SQLCode, 100);
    t->SelectInto(kQ6, {&dummy, &name, &banner});
    EXPECT_EQ(t->SQLCode, 0);
    EXPECT_EQ(name, "ORACLE7");
}

}  // namespace
}  // namespace nuvra::db::testing
