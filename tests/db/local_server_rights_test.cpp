// A session may do only what its account's rights allow, decided on the
// names SQLite resolves, whatever the statement's spelling.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/local/local_interface.hpp"
#include "db/local/local_session.hpp"
#include "server_fixture.hpp"

namespace nuvra::db::testing {
namespace {

class Rights : public ServerFixture {
  protected:
    long code_of(const std::string& user, const std::string& sql) {
        auto t = logon(user);
        EXPECT_EQ(t->SQLCode, 0) << user << " " << t->SQLErrText;
        t->ExecuteImmediate(sql);
        return t->SQLDBCode;
    }
};

TEST_F(Rights, NonDbasMayNotChangeTheWorkbenchsObjects) {
    struct {
        const char* user;
        const char* sql;
        long code;
    } const cases[] = {
        {"WB", "INSERT INTO nuvra_user VALUES (99, 'ADAMS', NULL)", 1031},
        {"WB", "DELETE FROM nuvra_user", 1031},
        {"WB", "UPDATE nuvra_user SET osuser = 'x'", 1031},
        {"WB", "DROP TABLE nuvra_user", 1031},
        {"WB", "DROP TABLE \"nuvra_version_3.1\"", 942},
        {"WB", "DELETE FROM \"nuvra_version_3.1\"", 942},
        {"WB", "ALTER TABLE nuvra_user ADD COLUMN x", 1031},
        {"WB", "CREATE INDEX mine ON nuvra_user (osuser)", 1031},
        {"WB", "DROP INDEX nuvra_user_connect_user", 1031},
        {"STRANGER", "CREATE TABLE nuvra_users (a)", 1031},
        {"SYSTEM", "DELETE FROM nuvra_user WHERE internal_user_id = 99", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_of(c.user, c.sql), c.code) << c.user << ": " << c.sql;
    // What the logon reads stays readable to everyone.
    auto wb = logon("WB");
    long n = -1;
    wb->SelectInto("SELECT count(*) FROM nuvra_user", {&n});
    EXPECT_EQ(wb->SQLCode, 0) << wb->SQLErrText;
    EXPECT_EQ(n, 2);
    wb->SelectInto("SELECT count(*) FROM \"nuvra_version_3.1\"", {&n});
    EXPECT_EQ(wb->SQLDBCode, 942);
}

TEST_F(Rights, ObjectsBelongToTheirMakerAndGrantsOpenThem) {
    ASSERT_TRUE(admin_->add_account("MAKER", "MAKER_pw", HashStrength::minimum));
    ASSERT_TRUE(admin_->grant_role("MAKER", "RESOURCE"));
    EXPECT_EQ(code_of("MAKER", "CREATE TABLE work (a NUMBER)"), 0);
    EXPECT_EQ(code_of("MAKER", "INSERT INTO work VALUES (1)"), 0);
    EXPECT_EQ(code_of("MAKER", "CREATE INDEX work_a ON work (a)"), 0);
    EXPECT_EQ(code_of("WB", "SELECT a FROM work"), 942);
    EXPECT_EQ(code_of("MAKER", "DELETE FROM nuvra_user"), 1031);

    ASSERT_TRUE(admin_->grant_object("WB", "insert", "work"));
    EXPECT_EQ(code_of("WB", "INSERT INTO work VALUES (2)"), 0);
    EXPECT_EQ(code_of("WB", "DELETE FROM work"), 1031);
    EXPECT_EQ(code_of("WB", "DROP TABLE work"), 1031);
    ASSERT_TRUE(admin_->grant_object("PUBLIC", "DELETE", "nuvra_user"));
    EXPECT_EQ(code_of("STRANGER", "DELETE FROM nuvra_user WHERE internal_user_id = 0"), 0);

    EXPECT_EQ(code_of("SYSTEM", "DROP TABLE work"), 0);
    // The name is free again, and a new table of that name is its new maker's.
    EXPECT_EQ(code_of("SYSTEM", "CREATE TABLE work (b)"), 0);
    EXPECT_EQ(code_of("WB", "INSERT INTO work VALUES (3)"), 942);
}

TEST_F(Rights, TheDictionaryListsTheObjectsAnAccountSeesWithTheirOwners) {
    ASSERT_TRUE(admin_->add_account("MAKER", "MAKER_pw", HashStrength::minimum));
    ASSERT_TRUE(admin_->grant_role("MAKER", "RESOURCE"));
    EXPECT_EQ(code_of("MAKER", "CREATE TABLE work (a NUMBER)"), 0);
    EXPECT_EQ(code_of("SYSTEM", "CREATE TABLE kept (a NUMBER)"), 0);
    auto listed = [&](const std::string& user, const std::string& sql) {
        auto t = logon(user);
        std::string out = "(none)";
        t->SelectInto("SELECT group_concat(x, ' ') FROM (" + sql + " ORDER BY 1)", {&out});
        return t->SQLCode == 0 ? out : t->SQLErrText;
    };
    const std::string objects =
        "SELECT object_name || ':' || object_type || ':' || coalesce(owner, '-') AS x FROM "
        "sys.all_objects";
    // The administrator's objects have no owner; the engine's are not listed.
    EXPECT_EQ(listed("MAKER", objects), "nuvra_user:TABLE:- work:TABLE:MAKER");
    EXPECT_EQ(listed("SYSTEM", objects),
              "kept:TABLE:SYSTEM nuvra_base_version_2.0:TABLE:- nuvra_user:TABLE:- "
              "nuvra_user_connect_user:INDEX:- nuvra_version_3.1:TABLE:- work:TABLE:MAKER");
    EXPECT_EQ(listed("MAKER", "SELECT object_name || ':' || object_type AS x FROM user_objects"),
              "work:TABLE");
    EXPECT_EQ(listed("MAKER",
                     "SELECT coalesce(owner, 'none') AS x FROM sys.all_objects WHERE object_name "
                     "= 'NUVRA_USER'"),
              "none")
        << "names compare without regard to case";
    // Who holds which role is a DBA's to read.
    EXPECT_EQ(listed("MAKER", "SELECT grantee AS x FROM sys.dba_role_privs"),
              "ORA-00942: table or view does not exist");
    EXPECT_EQ(listed("SYSTEM",
                     "SELECT grantee || ':' || granted_role AS x FROM sys.dba_role_privs WHERE "
                     "grantee IN ('MAKER', 'SYSTEM')"),
              "MAKER:RESOURCE SYSTEM:DBA");
}

TEST_F(Rights, ADroppedAccountsObjectsAndGrantsDoNotPassToANewAccountOfItsName) {
    ASSERT_TRUE(admin_->add_account("MAKER", "MAKER_pw", HashStrength::minimum));
    ASSERT_TRUE(admin_->grant_role("MAKER", "RESOURCE"));
    EXPECT_EQ(code_of("MAKER", "CREATE TABLE work (a NUMBER)"), 0);
    EXPECT_EQ(code_of("MAKER", "INSERT INTO work VALUES (1)"), 0);
    EXPECT_EQ(code_of("SYSTEM", "CREATE TABLE kept (a NUMBER)"), 0);
    ASSERT_TRUE(admin_->grant_object("MAKER", "SELECT", "kept"));
    ASSERT_TRUE(admin_->grant_object("WB", "SELECT", "work"));
    EXPECT_EQ(code_of("MAKER", "SELECT a FROM kept"), 0);

    ASSERT_TRUE(admin_->drop_account("MAKER"));
    ASSERT_TRUE(admin_->add_account("MAKER", "other_pw", HashStrength::minimum));
    ASSERT_TRUE(admin_->grant_role("MAKER", "RESOURCE"));
    auto t = nuvra::test::connect_as(*registry_, "TESTDB", "MAKER", "other_pw");
    ASSERT_EQ(t->SQLCode, 0) << t->SQLErrText;
    for (const char* sql :
         {"SELECT a FROM work", "INSERT INTO work VALUES (2)", "ALTER TABLE work ADD COLUMN b",
          "DROP TABLE work", "SELECT a FROM kept"}) {
        t->ExecuteImmediate(sql);
        EXPECT_EQ(t->SQLDBCode, 942) << sql << ": " << t->SQLErrText;
    }
    EXPECT_EQ(code_of("WB", "SELECT a FROM work"), 942) << "the old owner's grant ended with it";
    // The data stays, the DBA's to keep or drop.
    auto dba = logon("SYSTEM");
    long n = -1;
    dba->SelectInto("SELECT count(*) FROM work", {&n});
    EXPECT_EQ(dba->SQLCode, 0) << dba->SQLErrText;
    EXPECT_EQ(n, 1);
}

TEST_F(Rights, EngineTablesStayClosedUnderEverySpelling) {
    struct {
        const char* sql;
        long code;
    } const cases[] = {
        {"SELECT count(*) FROM 'srv_account'", 942},
        {"SELECT count(*) FROM \"srv_account\"", 942},
        {"SELECT count(*) FROM 'srv_role_grant', v$session", 942},
        {"SELECT count(*) FROM (SELECT 1 FROM 'SRV_ACCOUNT')", 942},
        {"SELECT * FROM dbstat", 942},
        {"SELECT count(*) FROM dbstat", 942},
        {"SELECT * FROM sqlite_master", 942},
        {"SELECT count(*) FROM sqlite_dbpage", 942},
        {"SELECT * FROM pragma_table_info('srv_account')", 942},
        {"SELECT fts3_tokenizer('simple')", 1031},
        {"SELECT load_extension('libm.so')", 1031},
        {"CREATE VIEW peek AS SELECT count(*) AS n FROM 'srv_account'", 1031},
        {"CREATE VIEW peek AS SELECT count(*) AS n FROM v$session", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(code_of("SYSTEM", c.sql), c.code) << c.sql;
}

TEST_F(Rights, SessionsRunWithSqlitesDefencesOnAndTheirStatementsBounded) {
    LocalInterface local(dir_);
    ConnectRequest request;
    request.server_name = "TESTDB";
    request.log_id = "SYSTEM";
    request.log_pass = "SYSTEM_pw";
    auto session = local.connect(request);
    ASSERT_TRUE(session) << session.error().text;
    auto* db = reinterpret_cast<sqlite3*>((*session)->handle());
    struct {
        int option;
        int wanted;
    } const settings[] = {{SQLITE_DBCONFIG_DEFENSIVE, 1},
                          {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                          {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
                          {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0}};
    for (const auto& s : settings) {
        int value = -1;
        sqlite3_db_config(db, s.option, -1, &value);
        EXPECT_EQ(value, s.wanted) << s.option;
    }

    auto big = (*session)->query("SELECT length(randomblob(100000000)) FROM dual", {}, 1);
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error().code, 910);

    dynamic_cast<LocalSession&>(**session).set_call_limit(std::chrono::milliseconds(50));
    // Long but finite, so that a lost bound shows as a failure, not a hang.
    auto too_long = (*session)->query(
        "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 5000000) "
        "SELECT count(*) FROM r",
        {}, 1);
    ASSERT_FALSE(too_long);
    EXPECT_EQ(too_long.error().code, 2393) << too_long.error().text;
    auto after = (*session)->query("SELECT 'nuvra' FROM dual", {}, 1);
    EXPECT_TRUE(after) << "the session goes on after a bounded statement";
}

}  // namespace
}  // namespace nuvra::db::testing
