// The translation from the library's Oracle statements to SQLite, alone.
#include "db/local/sql_translation.hpp"

#include <gtest/gtest.h>

namespace nuvra::db {
namespace {

struct Case {
    const char* oracle;
    const char* sqlite;
};

constexpr Case kCases[] = {
    {"SELECT sysdate FROM dual", "SELECT nuvra_sysdate() FROM dual"},
    {"select SysDate from DUAL", "select nuvra_sysdate() from DUAL"},
    {"SELECT value FROM sys.v_$parameter", "SELECT value FROM sys_v_parameter"},
    {"SELECT value FROM SYS . V_$PARAMETER p", "SELECT value FROM sys_v_parameter p"},
    {"SELECT value FROM v$parameter", "SELECT value FROM sys_v_parameter"},
    {"SELECT name FROM v$database", "SELECT name FROM sys_v_database"},
    {"SELECT 1 FROM USER_ROLE_PRIVS", "SELECT 1 FROM sys_user_role_privs"},
    {"SELECT s.osuser FROM sys.v_$session s", "SELECT s.osuser FROM sys_v_session s"},
    // String literals, quoted names and comments are left alone.
    {"SELECT 'sysdate', 'sys.v_$version', \"v$database\" FROM dual /* sysdate */",
     "SELECT 'sysdate', 'sys.v_$version', \"v$database\" FROM dual /* sysdate */"},
    {"SELECT 'it''s sysdate' FROM dual", "SELECT 'it''s sysdate' FROM dual"},
    {"SELECT to_char ( sysdate ,'DD-MON-YYYY HH24:MI:SS' ) FROM dual",
     "SELECT to_char ( nuvra_sysdate() ,'DD-MON-YYYY HH24:MI:SS' ) FROM dual"},
    // A column that happens to carry a view's name stays a column.
    {"SELECT t.session_roles, sysdate(1) FROM t", "SELECT t.session_roles, sysdate(1) FROM t"},
    {"SELECT serial# FROM t WHERE a = :id", "SELECT \"serial#\" FROM t WHERE a = :id"},
};

class Translation : public ::testing::TestWithParam<Case> {};

TEST_P(Translation, RewritesOnlyTheOracleParts) {
    auto s = translate(GetParam().oracle);
    ASSERT_TRUE(s) << s.error().text;
    EXPECT_EQ(s->kind, StatementKind::sqlite);
    EXPECT_EQ(s->sqlite_sql, GetParam().sqlite);
}

INSTANTIATE_TEST_SUITE_P(Cases, Translation, ::testing::ValuesIn(kCases));

TEST(TranslationCommands, AlterSessionSettings) {
    auto s =
        translate("Alter /* nuvra */ Session Set Timed_statistics = True nls_date_format='DD'");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kind, StatementKind::alter_session);
    ASSERT_EQ(s->settings.size(), 2u);
    EXPECT_EQ(s->settings[0], (std::pair<std::string, std::string>{"TIMED_STATISTICS", "TRUE"}));
    EXPECT_EQ(s->settings[1], (std::pair<std::string, std::string>{"NLS_DATE_FORMAT", "DD"}));
    EXPECT_EQ(translate("ALTER SESSION SET").error().code, 922);
}

TEST(TranslationCommands, PublicSynonyms) {
    auto c = translate("create public synonym nuvra_version for \"nuvra_version_3.1\"");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, StatementKind::create_public_synonym);
    EXPECT_EQ(c->synonym, "NUVRA_VERSION");
    EXPECT_EQ(c->table_name, "nuvra_version_3.1");
    EXPECT_FALSE(c->or_replace);
    auto o = translate("CREATE OR REPLACE PUBLIC SYNONYM x FOR nuvra.t");
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->or_replace);
    EXPECT_EQ(o->table_owner, "NUVRA");
    EXPECT_EQ(o->table_name, "T");
    auto d = translate("drop public synonym nuvra_version");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, StatementKind::drop_public_synonym);
    EXPECT_EQ(d->synonym, "NUVRA_VERSION");
    EXPECT_EQ(translate("drop public synonym").error().code, 900);
    EXPECT_EQ(translate("CREATE TABLE synonym (a)")->kind, StatementKind::sqlite);
    EXPECT_EQ(translate("commit work")->kind, StatementKind::commit);
}

TEST(TranslationErrors, UnsafeOrBrokenTextIsRefused) {
    struct {
        const char* sql;
        long code;
    } const cases[] = {
        {"SELECT 'open FROM dual", 1756}, {"SELECT 1 FROM dual; DROP TABLE x", 911},
        {"SELECT [x] FROM t", 911},       {"   /* only a comment */ ", 900},
        {"ALTER SESSION SET a", 922},     {"create public synonym x for", 900},
    };
    for (const auto& c : cases) {
        auto s = translate(c.sql);
        ASSERT_FALSE(s) << c.sql;
        EXPECT_EQ(s.error().code, c.code) << c.sql;
    }
    EXPECT_TRUE(translate("SELECT ';' FROM dual"));  // inside a literal it is just text
}

}  // namespace
}  // namespace nuvra::db
