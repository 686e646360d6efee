// Password expiry, the password change at logon and administrative logons
// on the local server.
#include "db/local/account_status.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server_fixture.hpp"

namespace nuvra::db::testing {
namespace {

class AccountStatusTest : public ServerFixture {
  protected:
    std::shared_ptr<Transaction> connect(const std::string& log_id, const std::string& password,
                                         const std::string& new_password = {}) {
        auto t = std::make_shared<Transaction>(*registry_);
        t->DBMS = "O73";
        t->ServerName = "@TESTDB";
        t->LogID = log_id;
        t->LogPass = password;
        t->NewLogPass = new_password;
        t->Connect();
        return t;
    }
    bool holds_dba(Transaction& t) {
        std::string dummy, yes;
        t.SelectInto("SELECT 'nuvra' ,'YES' FROM sys.session_roles WHERE role ='DBA'",
                     {&dummy, &yes});
        return t.SQLCode == 0 && yes == "YES";
    }
};

TEST_F(AccountStatusTest, AnExpiredPasswordIsChangedAtLogonAndOnlyTheNewOneWorksAfterwards) {
    ASSERT_TRUE(admin_->expire_password("WB"));

    auto expired = connect("WB", "WB_pw");
    EXPECT_EQ(expired->SQLDBCode, 28001);
    EXPECT_EQ(expired->SQLErrText, "ORA-28001: the password has expired");
    EXPECT_FALSE(expired->IsConnected());
    // The old password is checked before anything is said about its age.
    EXPECT_EQ(connect("WB", "wrong")->SQLDBCode, 1017);
    EXPECT_EQ(connect("WB", "wrong", "n3w")->SQLDBCode, 1017);

    auto changed = connect("WB", "WB_pw", "n3w");
    ASSERT_EQ(changed->SQLCode, 0) << changed->SQLErrText;
    EXPECT_TRUE(changed->IsConnected());
    EXPECT_EQ(changed->SQLErrText, "");

    EXPECT_EQ(connect("WB", "WB_pw")->SQLDBCode, 1017);
    auto again = connect("WB", "n3w");
    EXPECT_EQ(again->SQLCode, 0) << again->SQLErrText;
    EXPECT_EQ(again->SQLErrText, "") << "no longer expired";

    // The new password is hashed at the account's strength, so the server's
    // most common strength (and so an unknown name's cost) stays as it was.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "TESTDB.db").c_str(), &raw), SQLITE_OK);
    SqliteDb db(raw);
    auto stmt = prepare(raw, "SELECT password_hash FROM srv_account WHERE name = 'WB'");
    ASSERT_TRUE(stmt && sqlite3_step(stmt.get()) == SQLITE_ROW);
    EXPECT_EQ(hash_parameters(column_text(stmt.get(), 0)),
              hash_parameters(*hash_password("x", HashStrength::minimum)));
}

TEST_F(AccountStatusTest, WithinTheGracePeriodTheLogonStandsWithAWarning) {
    struct Case {
        long grace_days;
        long code;
        const char* text;
    } const cases[] = {
        {7, 0, "ORA-28002: the password will expire within 7 days"},
        {1, 0, "ORA-28002: the password will expire within 1 days"},
        {0, 28001, "ORA-28001: the password has expired"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grace_days);
        ASSERT_TRUE(admin_->expire_password("WB", c.grace_days));
        auto t = connect("WB", "WB_pw");
        EXPECT_EQ(t->SQLDBCode, c.code);
        EXPECT_EQ(t->SQLErrText, c.text);
        EXPECT_EQ(t->IsConnected(), c.code == 0);
    }
    EXPECT_FALSE(admin_->expire_password("WB", -1));
    EXPECT_FALSE(admin_->expire_password("NOBODY", 3));
}

TEST_F(AccountStatusTest, GraceEndsWhenItsTimeHasCome) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "TESTDB.db").c_str(), &db), SQLITE_OK);
    ASSERT_TRUE(admin_->expire_password("WB", 2));
    const std::time_t now = std::time(nullptr);
    auto in_grace = password_state(db, "WB", now);
    ASSERT_TRUE(in_grace);
    EXPECT_EQ(in_grace->kind, PasswordState::Kind::Grace);
    EXPECT_EQ(in_grace->days_left, 2);
    auto last_day = password_state(db, "WB", now + 2 * 86400 - 60);
    EXPECT_EQ(last_day->days_left, 1);
    EXPECT_EQ(password_state(db, "WB", now + 2 * 86400 + 1)->kind, PasswordState::Kind::Expired);
    EXPECT_EQ(password_state(db, "SYSTEM", now)->kind, PasswordState::Kind::Valid);
    sqlite3_close(db);
}

TEST_F(AccountStatusTest, AdministrativeLogonsNeedTheirPrivilege) {
    ASSERT_TRUE(admin_->grant_privilege("STRANGER", "sysdba"));
    ASSERT_TRUE(admin_->grant_privilege("WB", "SYSOPER"));
    struct Case {
        const char* log_id;
        const char* password;
        long code;
        bool dba;
    } const cases[] = {
        {"STRANGER AS SYSDBA", "STRANGER_pw", 0, true},
        {"  stranger  as   sysdba ", "STRANGER_pw", 0, true},
        {"STRANGER", "STRANGER_pw", 0, false},  // a plain logon stays plain
        {"STRANGER AS SYSDBA", "wrong", 1017, false},
        {"STRANGER AS SYSOPER", "STRANGER_pw", 1031, false},
        {"WB AS SYSOPER", "WB_pw", 0, false},  // SYSOPER is no DBA
        {"WB AS SYSDBA", "WB_pw", 1031, false},
        {"SYSTEM AS SYSDBA", "SYSTEM_pw", 1031, false},  // the DBA role is not SYSDBA
        {"NOBODY AS SYSDBA", "x", 1017, false},
        {"/ AS SYSDBA", "", 1031, false},  // no operating-system authentication here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log_id);
        auto t = connect(c.log_id, c.password);
        EXPECT_EQ(t->SQLDBCode, c.code) << t->SQLErrText;
        if (c.code == 1031) {
            EXPECT_EQ(t->SQLErrText, "ORA-01031: insufficient privileges");
        }
        if (c.code != 0) continue;
        EXPECT_EQ(holds_dba(*t), c.dba);
        // As a DBA a SYSDBA session may do what the DBA role allows.
        t->ExecuteImmediate("CREATE PUBLIC SYNONYM x_syn FOR nuvra_user");
        EXPECT_EQ(t->SQLDBCode, c.dba ? 0 : 1031) << t->SQLErrText;
        if (c.dba) t->ExecuteImmediate("DROP PUBLIC SYNONYM x_syn");
    }
    EXPECT_FALSE(admin_->grant_privilege("WB", "DBA"));
    EXPECT_FALSE(admin_->grant_privilege("NOBODY", "SYSDBA"));
}

TEST_F(AccountStatusTest, ADroppedAccountTakesItsPrivilegeAndExpiryWithIt) {
    ASSERT_TRUE(admin_->add_account("OPS", "first", HashStrength::minimum));
    ASSERT_TRUE(admin_->grant_privilege("OPS", "SYSDBA"));
    ASSERT_TRUE(admin_->expire_password("OPS", 3));
    ASSERT_TRUE(admin_->revoke_privilege("OPS", "SYSDBA"));
    EXPECT_EQ(connect("OPS AS SYSDBA", "first")->SQLDBCode, 1031);
    EXPECT_FALSE(admin_->revoke_privilege("OPS", "SYSDBA"));
    ASSERT_TRUE(admin_->grant_privilege("OPS", "SYSDBA"));
    ASSERT_TRUE(admin_->drop_account("OPS"));
    ASSERT_TRUE(admin_->add_account("OPS", "second", HashStrength::minimum));
    EXPECT_EQ(connect("OPS AS SYSDBA", "second")->SQLDBCode, 1031);
    auto plain = connect("OPS", "second");
    EXPECT_EQ(plain->SQLCode, 0) << plain->SQLErrText;
    EXPECT_EQ(plain->SQLErrText, "") << "no expiry inherited";
}

TEST_F(AccountStatusTest, AnOlderServerFileIsBroughtUpToDateWhenOpened) {
    // A server as an earlier engine made it: no expiry or privilege tables,
    // and a session_roles view that knows nothing of SYSDBA.
    admin_.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "TESTDB.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TABLE srv_password_expiry; DROP TABLE srv_admin_privilege; "
                           "CREATE VIEW sys_session_roles AS SELECT "
                           "role FROM srv_role_grant WHERE account = nuvra_session_user();",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);

    auto reopened = LocalServerAdmin::open(dir_, "TESTDB");
    ASSERT_TRUE(reopened) << reopened.error();
    ASSERT_TRUE(reopened->grant_privilege("STRANGER", "SYSDBA"));
    auto t = connect("STRANGER AS SYSDBA", "STRANGER_pw");
    ASSERT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_TRUE(holds_dba(*t));
}

TEST_F(AccountStatusTest, AccountNamesTakeUpTo128Characters) {
    const std::string longest = "A" + std::string(127, 'B');
    ASSERT_TRUE(admin_->add_account(longest, "long_pw", HashStrength::minimum));
    EXPECT_FALSE(admin_->add_account(longest + "C", "long_pw", HashStrength::minimum));
    auto t = connect(longest, "long_pw");
    EXPECT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_EQ(connect(longest + "C", "long_pw")->SQLDBCode, 1017);
}

}  // namespace
}  // namespace nuvra::db::testing
