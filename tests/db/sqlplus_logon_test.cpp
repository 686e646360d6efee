// SQL*Plus's logon typed in one piece, read as SQL*Plus reads it.
#include "db/sqlplus_logon.hpp"

#include <gtest/gtest.h>

namespace nuvra::db {
namespace {

TEST(SqlplusLogonTest, EachFormGivesItsParts) {
    struct Case {
        const char* typed;
        const char* user;
        const char* password;
        const char* connect;
    } const cases[] = {
        {"scott/tiger@orcl", "scott", "tiger", "orcl"},
        {"scott@orcl", "scott", "", "orcl"},
        {"scott/tiger", "scott", "tiger", ""},
        {"sys/pw@orcl as sysdba", "sys as sysdba", "pw", "orcl"},
        {"SYS/pw@orcl  AS  SYSOPER", "SYS  AS  SYSOPER", "pw", "orcl"},
        {"/@wallet_alias", "/", "", "wallet_alias"},
        {"/@wallet_alias as sysdba", "/ as sysdba", "", "wallet_alias"},
        {"/ as sysdba", "/ as sysdba", "", ""},
        {"/", "/", "", ""},
        // A password with "/" or "@" in it stands in quotes, which are not part of it.
        {"scott/\"ti/g@r\"@orcl", "scott", "ti/g@r", "orcl"},
        {"scott/\"p@ss word\"", "scott", "p@ss word", ""},
        {"scott/\"a@b\"@orcl as sysdba", "scott as sysdba", "a@b", "orcl"},
        // A quoted name keeps its quotes: the server takes it as written.
        {"\"Mixed/Case\"/pw@orcl", "\"Mixed/Case\"", "pw", "orcl"},
        {"\"a@b\"", "\"a@b\"", "", ""},
        // Whatever the client takes as connect identifier.
        {"scott/tiger@dbhost:1521/svc.example.com", "scott", "tiger",
         "dbhost:1521/svc.example.com"},
        {"scott/tiger@//dbhost/svc", "scott", "tiger", "//dbhost/svc"},
        {"scott@(DESCRIPTION=(ADDRESS=(HOST=h)(PORT=1521)))", "scott", "",
         "(DESCRIPTION=(ADDRESS=(HOST=h)(PORT=1521)))"},
        {"hr[scott]/welcome1@orcl", "hr[scott]", "welcome1", "orcl"},
        // Blanks around the parts go; an empty part gives nothing.
        {"  scott / tiger @ orcl  ", "scott", "tiger", "orcl"},
        {"scott/tiger@", "scott", "tiger", ""},
        {"@orcl", "", "", "orcl"},
        {"/tiger", "", "tiger", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_TRUE(is_sqlplus_logon(c.typed));
        const auto parts = parse_sqlplus_logon(c.typed);
        ASSERT_TRUE(parts) << parts.error();
        EXPECT_EQ(parts->user, c.user);
        EXPECT_EQ(parts->password, c.password);
        EXPECT_EQ(parts->connect, c.connect);
    }
}

TEST(SqlplusLogonTest, AUserIdWithoutSlashOrAtIsNoSuchForm) {
    for (const char* typed : {"SCOTT", " scott ", "SYS AS SYSDBA", "\"Mixed Case\"", ""}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(is_sqlplus_logon(typed));
        const auto parts = parse_sqlplus_logon(typed);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->user, typed);
        EXPECT_EQ(parts->password, "");
        EXPECT_EQ(parts->connect, "");
    }
}

TEST(SqlplusLogonTest, MisplacedQuotesAreNamedNotGuessed) {
    struct Case {
        const char* typed;
        const char* error;
    } const cases[] = {
        {"scott/\"tiger@orcl", "the quotation mark before the password is not closed"},
        {"\"scott/tiger@orcl", "the quotation mark before the user name is not closed"},
        {"scott/\"ti\"ger@orcl", "text follows the closing quotation mark of the password"},
        {"\"scott\"x/tiger", "text follows the closing quotation mark of the user name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto parts = parse_sqlplus_logon(c.typed);
        ASSERT_FALSE(parts);
        EXPECT_EQ(parts.error(), c.error);
    }
}

}  // namespace
}  // namespace nuvra::db
