// The transaction object over the local server: connecting, the outcome of
// each operation, and the SELECT ... INTO rule.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "server_fixture.hpp"

namespace nuvra::db::testing {
namespace {

class TransactionTest : public ServerFixture {};

TEST_F(TransactionTest, NewObjectHasThePlatformDefaults) {
    Transaction t(*registry_);
    EXPECT_EQ(t.DBMS, "");
    EXPECT_EQ(t.ServerName, "");
    EXPECT_FALSE(t.AutoCommit);
    EXPECT_EQ(t.SQLCode, 0);
    EXPECT_FALSE(t.IsConnected());
    EXPECT_EQ(t.DBHandle(), 0u);
    t.Disconnect();  // harmless when not connected
    EXPECT_EQ(t.SQLCode, 0);
}

TEST_F(TransactionTest, ConnectsThroughEveryOracleIdentifier) {
    for (const char* dbms : {"O73", "O72", "O71", "OR7"}) {
        Transaction t(*registry_);
        t.DBMS = dbms;
        t.ServerName = "@TESTDB";
        t.LogID = "wb";  // account names are not case-sensitive
        t.LogPass = "WB_pw";
        t.Connect();
        EXPECT_EQ(t.SQLCode, 0) << dbms << ": " << t.SQLErrText;
        EXPECT_NE(t.DBHandle(), 0u);
        t.Disconnect();
        EXPECT_FALSE(t.IsConnected());
        EXPECT_EQ(t.DBHandle(), 0u);
    }
}

TEST_F(TransactionTest, UnloadableInterfaceGives999NamingIt) {
    registry_->mark_unloadable("O72", "libclntsh.so.7 not found");
    for (const char* dbms : {"O72", "SYB"}) {
        Transaction t(*registry_);
        t.DBMS = dbms;
        t.ServerName = "TESTDB";
        t.LogID = "WB";
        t.LogPass = "WB_pw";
        t.Connect();
        EXPECT_EQ(t.SQLCode, -1);
        EXPECT_EQ(t.SQLDBCode, 999);
        EXPECT_NE(t.SQLErrText.find(dbms), std::string::npos) << t.SQLErrText;
        EXPECT_FALSE(t.IsConnected());
    }
    Transaction t(*registry_);
    t.DBMS = "O72";
    t.Connect();
    EXPECT_NE(t.SQLErrText.find("libclntsh.so.7 not found"), std::string::npos);
}

TEST_F(TransactionTest, RefusedLogons) {
    struct {
        const char* server;
        const char* user;
        const char* password;
        long code;
    } const cases[] = {
        {"TESTDB", "WB", "wrong", 1017},     {"TESTDB", "NOBODY", "x", 1017},
        {"TESTDB", "WB", "", 1017},          {"MISSING", "WB", "WB_pw", 12154},
        {"TESTDB\nx", "WB", "WB_pw", 12154},
        // What names no local server goes to the Oracle client: the routing
        // table (oracle_client_test) shows where each form goes.
    };
    for (const auto& c : cases) {
        Transaction t(*registry_);
        t.DBMS = "O73";
        t.ServerName = c.server;
        t.LogID = c.user;
        t.LogPass = c.password;
        t.Connect();
        EXPECT_EQ(t.SQLCode, -1) << c.server << "/" << c.user;
        EXPECT_EQ(t.SQLDBCode, c.code) << c.server << "/" << c.user;
        EXPECT_FALSE(t.IsConnected());
    }
    auto t = logon("WB");
    t->LogPass = "wrong";
    Transaction bad(*registry_);
    bad.DBMS = "O73";
    bad.ServerName = "TESTDB";
    bad.LogID = "WB";
    bad.LogPass = "wrong";
    bad.Connect();
    EXPECT_EQ(bad.SQLErrText, "ORA-01017: invalid username/password; logon denied");
    bad.ServerName = "nowhere";
    bad.Connect();
    EXPECT_TRUE(bad.SQLErrText.starts_with(
        "ORA-12154: TNS:could not resolve the connect identifier specified"))
        << bad.SQLErrText;
}

TEST_F(TransactionTest, DamagedOrForeignServerFileGivesAClearError) {
    {
        std::ofstream(dir_ / "BROKEN.db") << "this is not a database at all, just some text....";
        sqlite3* raw = nullptr;
        sqlite3_open((dir_ / "FOREIGN.db").c_str(), &raw);
        sqlite3_exec(raw, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    for (const char* server : {"BROKEN", "FOREIGN"}) {
        auto t = logon("WB", server);
        EXPECT_EQ(t->SQLCode, -1);
        EXPECT_EQ(t->SQLDBCode, 1034) << t->SQLErrText;
        EXPECT_NE(t->SQLErrText.find(server), std::string::npos) << t->SQLErrText;
    }
    // A server whose file was overwritten after creation.
    ASSERT_TRUE(LocalServerAdmin::create(dir_, "LATER"));
    {
        std::fstream f(dir_ / "LATER.db", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(0);
        f << "garbage garbage garbage garbage";
    }
    auto t = logon("WB", "LATER");
    EXPECT_EQ(t->SQLDBCode, 1034);
    EXPECT_NE(t->SQLErrText.find("damaged"), std::string::npos) << t->SQLErrText;
}

TEST_F(TransactionTest, SessionIdsAreUniqueAndSessionsEndAtDisconnect) {
    auto a = logon("WB");
    auto b = logon("WB");
    long id_a = 0, id_b = 0;
    a->SelectInto("SELECT userenv('SESSIONID') FROM dual", {&id_a});
    b->SelectInto("SELECT userenv('SESSIONID') FROM dual", {&id_b});
    EXPECT_GT(id_a, 0);
    EXPECT_NE(id_a, id_b);
    const char* count = "SELECT count(*) FROM sys.v_$session WHERE audsid = :id";
    long n = -1;
    a->SelectInto(count, {std::int64_t{id_b}}, {&n});
    EXPECT_EQ(n, 1) << a->SQLCode << a->SQLErrText;
    b->Disconnect();
    a->SelectInto(count, {std::int64_t{id_b}}, {&n});
    EXPECT_EQ(n, 0);
    // A later session never reuses an ended session's id.
    auto c = logon("WB");
    long id_c = 0;
    c->SelectInto("SELECT userenv('SESSIONID') FROM dual", {&id_c});
    EXPECT_GT(id_c, id_b);
    std::string osuser;
    a->SelectInto("SELECT osuser FROM sys.v_$session WHERE audsid = userenv('SESSIONID')",
                  {&osuser});
    EXPECT_FALSE(osuser.empty());
}

TEST_F(TransactionTest, NotConnectedGives3114) {
    Transaction t(*registry_);
    std::string s = "kept";
    t.SelectInto("SELECT 'x' FROM dual", {&s});
    EXPECT_EQ(t.SQLCode, -1);
    EXPECT_EQ(t.SQLDBCode, 3114);
    EXPECT_EQ(s, "kept");
    t.ExecuteImmediate("Alter Session Set x = 1");
    EXPECT_EQ(t.SQLErrText, "ORA-03114: not connected to ORACLE");
}

TEST_F(TransactionTest, SelectIntoKeepsTargetsOnNoRowTooManyRowsAndErrors) {
    auto t = logon("SYSTEM");
    struct {
        const char* sql;
        long sqlcode;
        long sqldbcode;
    } const cases[] = {
        {"SELECT name, value FROM sys.v_$parameter WHERE name = 'none'", 100, 0},
        {"SELECT name, value FROM sys.v_$parameter", -1, 1422},
        {"SELECT name, value FROM no_such_table", -1, 942},
        {"SELECT nme, value FROM sys.v_$parameter", -1, 904},
        {"SELECT name FROM sys.v_$parameter WHERE name = 'db_name'", -1, 1007},
        {"SELECT 'a', to_number('x1') FROM dual", -1, 1722},
        {"SELECT 'a', 'b' FROM dual WHERE 'it''s", -1, 1756},
        {"SELECT 'a', 'b' FROM dual; DELETE FROM nuvra_user", -1, 911},
        {"SELEKT 'a', 'b' FROM dual", -1, 900},
        {"SELECT 'a', userenv('nope') FROM dual", -1, 2003},
        {"SELECT 'a', 'b' FROM dual WHERE 1 = :x", -1, 1008},
    };
    for (const auto& c : cases) {
        std::string a = "keep-a", b = "keep-b";
        t->SelectInto(c.sql, {&a, &b});
        EXPECT_EQ(t->SQLCode, c.sqlcode) << c.sql << " " << t->SQLErrText;
        EXPECT_EQ(t->SQLDBCode, c.sqldbcode) << c.sql << " " << t->SQLErrText;
        EXPECT_EQ(a, "keep-a") << c.sql;
        EXPECT_EQ(b, "keep-b") << c.sql;
        if (c.sqlcode == -1) {
            EXPECT_TRUE(t->SQLErrText.starts_with("ORA-")) << t->SQLErrText;
        }
    }
    std::string a, b;
    t->SelectInto("SELECT name, value FROM sys.v_$parameter", {&a, &b});
    EXPECT_EQ(t->SQLErrText, "ORA-01422: exact fetch returns more than requested number of rows");
    t->SelectInto("SELECT 'a', 'b' FROM dual", {&a, &b});
    EXPECT_EQ(t->SQLCode, 0);
    EXPECT_EQ(t->SQLDBCode, 0);
    EXPECT_EQ(t->SQLErrText, "");
    EXPECT_EQ(t->SQLNRows, 1);
}

TEST_F(TransactionTest, ValuesAreConvertedToTheTargetType) {
    auto t = logon("WB");
    long l = -1;
    int i = -1;
    double d = -1;
    std::string s;
    std::optional<std::string> os = "x";
    t->SelectInto("SELECT ' 42 ', 7.9, '2.5', -7.9, NULL FROM dual", {&l, &i, &d, &s, &os});
    ASSERT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_EQ(l, 42);
    EXPECT_EQ(i, 7);  // truncated toward zero
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_EQ(s, "-7.9");
    EXPECT_EQ(os, std::nullopt);
    long neg = 0;
    t->SelectInto("SELECT -7.9 FROM dual", {&neg});
    EXPECT_EQ(neg, -7);

    // A row that cannot be stored whole is not stored at all.
    l = 1;
    i = 2;
    t->SelectInto("SELECT 5, 'five' FROM dual", {&l, &i});
    EXPECT_EQ(t->SQLDBCode, 1722);
    EXPECT_EQ(l, 1);
    t->SelectInto("SELECT 5, 3000000000 FROM dual", {&l, &i});
    EXPECT_EQ(t->SQLDBCode, 1455);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(i, 2);
    t->SelectInto("SELECT 1e300 FROM dual", {&l});
    EXPECT_EQ(t->SQLDBCode, 1455);
}

TEST_F(TransactionTest, InstallerStatementsRunAndEngineTablesStayClosed) {
    auto dba = logon("SYSTEM");
    const char* ok[] = {
        "CREATE TABLE \"nuvra_version_3.2\" (installed VARCHAR2(30), n NUMBER(10))",
        "INSERT INTO \"nuvra_version_3.2\" (installed, n) VALUES (to_char(sysdate, "
        "'DD-MON-YYYY'), 1)",
        "INSERT INTO nuvra_user (internal_user_id, connect_user, osuser) VALUES (11, 'STRANGER', "
        "NULL)",
        "COMMIT",
        "DROP TABLE \"nuvra_version_3.2\"",
    };
    for (const char* sql : ok) {
        dba->ExecuteImmediate(sql);
        EXPECT_EQ(dba->SQLCode, 0) << sql << " " << dba->SQLErrText;
    }
    dba->ExecuteImmediate("UPDATE nuvra_user SET osuser = NULL WHERE internal_user_id > 0");
    EXPECT_EQ(dba->SQLNRows, 3);
    struct {
        const char* sql;
        long code;
    } const refused[] = {
        {"SELECT password_hash FROM srv_account", 942},
        {"SELECT count(*) FROM srv_account", 942},
        {"DELETE FROM srv_view_revoke", 1031},
        {"UPDATE srv_account SET password_hash = 'x'", 1031},
        {"INSERT INTO srv_role_grant VALUES ('STRANGER', 'DBA')", 1031},
        {"DROP TABLE srv_session", 1031},
        {"DROP VIEW sys_v_version", 1031},
        {"CREATE VIEW peek AS SELECT * FROM sys_v_session", 0},
        {"CREATE VIEW \"peek2\" AS SELECT * FROM \"srv_account\"", 1031},
        {"ATTACH DATABASE '/tmp/x.db' AS x", 1031},
        {"PRAGMA writable_schema = ON", 1031},
        {"BEGIN", 1031},
        {"CREATE TRIGGER t AFTER INSERT ON nuvra_user BEGIN DELETE FROM srv_account; END", 911},
    };
    for (const auto& r : refused) {
        dba->ExecuteImmediate(r.sql);
        EXPECT_EQ(dba->SQLDBCode, r.code) << r.sql << " " << dba->SQLErrText;
    }
    // Rights hold through a view of a session's own making too.
    ASSERT_TRUE(admin_->revoke_view("SYSTEM", "sys.v_$session"));
    long n = -1;
    dba->SelectInto("SELECT count(*) FROM peek", {&n});
    EXPECT_EQ(dba->SQLDBCode, 942);
    dba->SelectInto("SELECT max(audsid) FROM peek", {&n});
    EXPECT_EQ(dba->SQLDBCode, 942);
    dba->SelectInto("SELECT count(*) FROM v$session", {&n});
    EXPECT_EQ(dba->SQLDBCode, 942);
    EXPECT_EQ(n, -1);
    auto stranger = logon("STRANGER");
    EXPECT_EQ(stranger->SQLCode, 0) << "the account table is intact";
}

}  // namespace
}  // namespace nuvra::db::testing
