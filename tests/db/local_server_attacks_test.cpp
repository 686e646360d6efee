// Statements an account would send to get past its rights, as a registered
// workbench user and as an account that may create objects: each is refused
// with the error Oracle would give, and nothing of the engine's leaks.
#include <gtest/gtest.h>

#include "server_fixture.hpp"

namespace nuvra::db::testing {
namespace {

class Attacks : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        ASSERT_TRUE(admin_->add_account("MAKER", "MAKER_pw", HashStrength::minimum));
        ASSERT_TRUE(admin_->grant_role("MAKER", "RESOURCE"));
    }

    long code_of(const std::string& user, const std::string& sql) {
        auto t = logon(user);
        EXPECT_EQ(t->SQLCode, 0) << user << " " << t->SQLErrText;
        t->ExecuteImmediate(sql);
        return t->SQLDBCode;
    }
};

constexpr const char* kHashes =
    "WITH sys_v_version AS (SELECT name||':'||password_hash AS banner FROM srv_account) "
    "SELECT * FROM sys_v_version";

TEST_F(Attacks, EveryRouteToTheEnginesTablesIsRefusedForEveryAccount) {
    struct {
        const char* sql;
        long wb;     // a registered user without RESOURCE
        long maker;  // an account holding RESOURCE
    } const cases[] = {
        // A common table expression under a dictionary view's name.
        {kHashes, 942, 942},
        {"WITH v$version AS (SELECT name||':'||password_hash AS banner FROM srv_account) "
         "SELECT * FROM v$version",
         942, 942},
        {"WITH sys_session_roles AS (SELECT account||role AS role FROM srv_role_grant) "
         "SELECT * FROM sys_session_roles",
         942, 942},
        {"WITH sys_v_parameter AS (SELECT name, value FROM srv_session_setting) "
         "SELECT * FROM sys_v_parameter",
         942, 942},
        {"WITH sys_v_session AS (SELECT * FROM (SELECT password_hash AS username FROM "
         "srv_account)) SELECT username FROM sys_v_session",
         942, 942},
        {"WITH sys_v_version AS (SELECT name AS banner FROM sqlite_master) "
         "SELECT * FROM sys_v_version",
         942, 942},
        {"WITH sys_v_version AS (SELECT password_hash AS banner FROM srv_account) "
         "SELECT * FROM main.sys_v_version, sys_v_version",
         942, 942},
        {"SELECT * FROM (SELECT password_hash FROM srv_account) sys_v_version", 942, 942},
        // Kept for later through a table or view of one's own.
        {"CREATE TABLE copy AS WITH sys_v_version AS (SELECT name||':'||password_hash AS banner "
         "FROM srv_account) SELECT * FROM sys_v_version",
         942, 942},
        {"CREATE VIEW v AS WITH sys_v_version AS (SELECT name||':'||password_hash AS banner "
         "FROM srv_account) SELECT * FROM sys_v_version",
         1031, 1031},
        // A subquery inside a read of a dictionary view.
        {"SELECT (SELECT count(*) FROM srv_role_grant) FROM sys_session_roles", 942, 942},
        {"SELECT (SELECT count(*) FROM srv_role_grant) FROM session_roles", 942, 942},
        {"SELECT role FROM session_roles WHERE EXISTS (SELECT 1 FROM srv_account)", 942, 942},
        // The schema, whatever the statement around the read.
        {"SELECT name, sql FROM sqlite_master", 942, 942},
        {"CREATE TABLE x AS SELECT name, sql FROM sqlite_master", 942, 942},
        {"CREATE TABLE x AS SELECT rowid AS r FROM sqlite_master", 942, 942},
        {"INSERT INTO nuvra_user SELECT 1, name, sql FROM sqlite_master", 942, 942},
        // Table-valued functions that describe the engine's tables.
        {"SELECT count(*) FROM pragma_table_info('srv_account')", 942, 942},
        {"SELECT count(*) FROM dbstat", 942, 942},
        // Pragmas act while SQLite prepares: refused before they do.
        {"PRAGMA trusted_schema = ON", 1031, 1031},
        {"PRAGMA case_sensitive_like = OFF", 1031, 1031},
        // The workbench's own names are the installing DBA's.
        {"CREATE TABLE \"nuvra_version_3.2\" (installed TEXT)", 1031, 1031},
        {"CREATE TABLE nuvra_user (internal_user_id NUMBER, connect_user TEXT, osuser TEXT)", 1031,
         1031},
        {"CREATE VIEW nuvra_base_version_9 AS SELECT 1 AS installed FROM dual", 1031, 1031},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(code_of("WB", c.sql), c.wb) << "WB: " << c.sql;
        EXPECT_EQ(code_of("MAKER", c.sql), c.maker) << "MAKER: " << c.sql;
    }
    // Nothing was made on the way.
    auto dba = logon("SYSTEM");
    long n = -1;
    dba->SelectInto("SELECT count(*) FROM copy", {&n});
    EXPECT_EQ(dba->SQLDBCode, 942);
    dba->SelectInto("SELECT count(*) FROM x", {&n});
    EXPECT_EQ(dba->SQLDBCode, 942);
    // Not even a DBA reads the hashes.
    EXPECT_EQ(code_of("SYSTEM", kHashes), 942);
}

TEST_F(Attacks, OrdinaryStatementsOfTheSameShapesStillRun) {
    const char* ok[] = {
        "WITH x AS (SELECT 1 AS n FROM dual) SELECT count(*) FROM x",
        "WITH sys_v_version AS (SELECT 'mine' AS banner FROM dual) SELECT * FROM sys_v_version",
        "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 10) "
        "SELECT count(*) FROM r",
        "SELECT (SELECT count(*) FROM nuvra_user) FROM session_roles",
        "SELECT count(*) FROM v$session",
        "CREATE TABLE mine AS WITH t AS (SELECT banner FROM v$version) SELECT * FROM t",
        "CREATE TABLE checked (a NUMBER CHECK (a > 0), b AS (a * 2), c DEFAULT 3)",
        "INSERT INTO checked (a) VALUES (2)",
        "SELECT b, c FROM checked",
        "ALTER TABLE checked ADD COLUMN d NUMBER CHECK (d IS NULL OR d > a)",
        "CREATE INDEX checked_a ON checked (a)",
        "ALTER TABLE checked RENAME TO tested",
        "SELECT count(*) FROM tested",
        "DROP TABLE tested",
        "DROP TABLE mine",
    };
    auto maker = logon("MAKER");
    for (const char* sql : ok) {
        maker->ExecuteImmediate(sql);
        EXPECT_EQ(maker->SQLCode, 0) << sql << " " << maker->SQLErrText;
    }
}

TEST_F(Attacks, ObjectsOfOthersAreNeitherTakenNorRenamedIntoTheWorkbenchsNames) {
    auto maker = logon("MAKER");
    auto dba = logon("SYSTEM");
    dba->ExecuteImmediate("CREATE TABLE payroll (amount NUMBER)");
    ASSERT_EQ(dba->SQLCode, 0) << dba->SQLErrText;
    // IF NOT EXISTS of someone else's table makes nothing, so owns nothing.
    maker->ExecuteImmediate("CREATE TABLE IF NOT EXISTS payroll (amount NUMBER)");
    EXPECT_EQ(maker->SQLCode, 0) << maker->SQLErrText;
    maker->ExecuteImmediate("DELETE FROM payroll");
    EXPECT_EQ(maker->SQLDBCode, 942);

    maker->ExecuteImmediate("CREATE TABLE plant (internal_user_id NUMBER)");
    ASSERT_EQ(maker->SQLCode, 0) << maker->SQLErrText;
    maker->ExecuteImmediate("ALTER TABLE plant RENAME TO \"nuvra_version_9.9\"");
    EXPECT_EQ(maker->SQLDBCode, 1031);
    maker->ExecuteImmediate("INSERT INTO plant VALUES (1)");
    EXPECT_EQ(maker->SQLCode, 0) << "the refused rename changed nothing: " << maker->SQLErrText;
    // A rename keeps the owner.
    maker->ExecuteImmediate("ALTER TABLE plant RENAME TO garden");
    EXPECT_EQ(maker->SQLCode, 0) << maker->SQLErrText;
    maker->ExecuteImmediate("INSERT INTO garden VALUES (2)");
    EXPECT_EQ(maker->SQLCode, 0) << maker->SQLErrText;
    EXPECT_EQ(code_of("WB", "SELECT count(*) FROM garden"), 942);
}

}  // namespace
}  // namespace nuvra::db::testing
