// Installing and upgrading the server objects against real local servers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "connect_as.hpp"
#include "db/local/local_server_admin.hpp"
#include "host/server_objects.hpp"
#include "host_fixture.hpp"
#include "version/fn_version_validation.hpp"

namespace nuvra::host::test {
namespace {

class InstallTest : public HostFixture {
  protected:
    // A server "fresh" with a DBA and a plain account, remembered as instance 2.
    Workbench& start_with_server(const std::optional<std::string>& installed = std::nullopt) {
        Workbench& w = start();
        auto admin = db::LocalServerAdmin::create(dir / "servers", "fresh");
        EXPECT_TRUE(admin) << (admin ? "" : admin.error());
        EXPECT_TRUE(admin->add_account("dba1", "pw", db::HashStrength::minimum));
        EXPECT_TRUE(admin->grant_role("dba1", "DBA"));
        EXPECT_TRUE(admin->add_account("plain", "pw", db::HashStrength::minimum));
        if (installed) {
            EXPECT_TRUE(admin->install_objects(*installed, *installed));
        }
        EXPECT_TRUE(w.host.add_instance({"Fresh", "fresh", "", ""}));
        return w;
    }
};

TEST_F(InstallTest, InstallOnAFreshServerThenALogonWithoutAQuestion) {
    Workbench& w = start_with_server();
    ASSERT_EQ(w.logon(2, "fresh", "dba1", "pw"), 1);
    EXPECT_TRUE(w.services.message_boxes.empty()) << w.services.message_boxes.front().text;
    ASSERT_FALSE(w.ui.progress.empty());
    EXPECT_EQ(w.ui.progress.back(), "Installation complete");

    Look look(w.g, "fresh", "dba1", "pw");
    EXPECT_EQ(look.synonym("NUVRA_VERSION"), "nuvra_version_3.1");
    EXPECT_EQ(look.synonym("NUVRA_BASE_VERSION"), "nuvra_base_version_3");
    EXPECT_TRUE(look.table_exists("nuvra_user"));

    w.ui.progress.clear();
    ASSERT_EQ(w.logon(2, "fresh", "dba1", "pw"), 1);
    EXPECT_TRUE(w.services.message_boxes.empty());
    EXPECT_TRUE(w.ui.progress.empty()) << "nothing installed the second time";
}

TEST_F(InstallTest, TheInstallingUserIsRegistered) {
    Workbench& w = start_with_server();
    ASSERT_EQ(w.logon(2, "fresh", "dba1", "pw"), 1);
    Look look(w.g, "fresh", "dba1", "pw");
    std::string user;
    look.transaction().SelectInto("SELECT connect_user FROM nuvra_user WHERE internal_user_id = 1",
                                  {&user});
    EXPECT_EQ(user, "DBA1");
}

TEST_F(InstallTest, AFailedInstallSaysWhyAndLeavesNothing) {
    Workbench& w = start_with_server("2.5");
    // A plain account may make tables but no public synonyms.
    auto t = nuvra::test::connect_as(*w.g.db_interfaces, "fresh", "plain", "pw");
    ASSERT_EQ(t->SQLCode, 0);
    ASSERT_EQ(nuvra::test::hold_slot(w.g.g_connection_array, t), 1);

    EXPECT_EQ(w.host.install_objects("plain", 1), session::ObjectsResult::failed);
    ASSERT_EQ(w.services.message_boxes.size(), 1u);
    EXPECT_NE(w.services.message_boxes[0].text.find("ORA-01031"), std::string::npos);
    Look look(w.g, "fresh", "dba1", "pw");
    EXPECT_EQ(look.synonym("NUVRA_VERSION"), "nuvra_version_2.5");
    EXPECT_EQ(look.synonym("NUVRA_BASE_VERSION"), "nuvra_base_version_2.5");
    EXPECT_FALSE(look.table_exists("\"nuvra_version_3.1\""));
    EXPECT_FALSE(look.table_exists("\"nuvra_base_version_3\""));
    t->Disconnect();
}

TEST_F(InstallTest, UpgradeFromAnOlderInstallationKeepsTheOldTable) {
    Workbench& w = start_with_server("3");
    w.ui.upgrade_choice = "UPGRADE";
    ASSERT_EQ(w.logon(2, "fresh", "dba1", "pw"), 1);
    Look look(w.g, "fresh", "dba1", "pw");
    EXPECT_EQ(look.synonym("NUVRA_VERSION"), "nuvra_version_3.1");
    EXPECT_EQ(look.synonym("NUVRA_BASE_VERSION"), "nuvra_base_version_3");
    EXPECT_TRUE(look.table_exists("\"nuvra_version_3\""));
    EXPECT_TRUE(look.table_exists("\"nuvra_version_3.1\""));
    w.ui.upgrade_choice.clear();
    EXPECT_EQ(w.logon(2, "fresh", "dba1", "pw"), 1) << "no upgrade window the second time";
}

TEST_F(InstallTest, NoChoiceInTheUpgradeWindowRefusesTheLogon) {
    Workbench& w = start_with_server("3");
    w.ui.upgrade_choice = "maybe";
    EXPECT_EQ(w.host.choose_upgrade(), "");
    EXPECT_EQ(w.logon(2, "fresh", "dba1", "pw"), 0);
    Look look(w.g, "fresh", "dba1", "pw");
    EXPECT_EQ(look.synonym("NUVRA_VERSION"), "nuvra_version_3");
}

TEST_F(InstallTest, AFailedUpgradeReportsFailureAndPutsEverythingBack) {
    Workbench& w = start_with_server("3");
    auto t = nuvra::test::connect_as(*w.g.db_interfaces, "fresh", "plain", "pw");
    for (int taken = 0; taken < 2; ++taken)
        nuvra::test::hold_slot(w.g.g_connection_array,
                               std::make_shared<db::Transaction>(*w.g.db_interfaces));
    ASSERT_EQ(nuvra::test::hold_slot(w.g.g_connection_array, t), 3);
    EXPECT_EQ(w.host.upgrade_objects(3, 3), session::ObjectsResult::failed);
    EXPECT_EQ(w.services.message_boxes.size(), 1u);
    Look look(w.g, "fresh", "dba1", "pw");
    EXPECT_EQ(look.synonym("NUVRA_VERSION"), "nuvra_version_3");
    EXPECT_FALSE(look.table_exists("\"nuvra_version_3.1\""));
    EXPECT_EQ(w.host.upgrade_objects(3, 9), session::ObjectsResult::failed)
        << "a slot without a connection";
    t->Disconnect();
}

// A DBA's session on "fresh" in slot `index`, described as the logon leaves it.
std::shared_ptr<db::Transaction> dba_in_slot(Workbench& w, int index) {
    auto t = nuvra::test::connect_as(*w.g.db_interfaces, "fresh", "dba1", "pw");
    EXPECT_EQ(t->SQLCode, 0) << t->SQLErrText;
    EXPECT_EQ(nuvra::test::hold_slot(w.g.g_connection_array, t), index);
    w.g.g_connection_array.at(index).s_isdba = "YES";
    return t;
}

TEST_F(InstallTest, VersionValidationInstallsThroughTheConnectionItChecks) {
    Workbench& w = start_with_server();
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger"), 1);
    ASSERT_EQ(w.g.gi_default_trans_index(), 1);
    dba_in_slot(w, 2);

    logon::w_logon checked(session::Environment{w.g, w.host, w.services},
                           connect::run_connect_sequence);
    checked.ii_trans_index = 2;
    checked.sle_usrid.set_text("dba1");
    EXPECT_EQ(version::fn_version_validation(checked), 1);

    Look look(w.g, "fresh", "dba1", "pw");
    EXPECT_EQ(look.synonym("NUVRA_VERSION"), "nuvra_version_3.1");
    EXPECT_TRUE(look.table_exists("nuvra_user"));
}

// The server file may grow by only `pages` more pages on this session.
void limit_growth(db::Transaction& t, int pages) {
    auto* db = reinterpret_cast<sqlite3*>(t.DBHandle());
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const long count = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    const std::string limit = "PRAGMA max_page_count = " + std::to_string(count + pages);
    ASSERT_EQ(sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
}

TEST_F(InstallTest, AServerThatFillsUpHalfwayIsLeftAsItWas) {
    Workbench& w = start_with_server();
    auto t = dba_in_slot(w, 1);
    // Room for the two version tables, not for the user table.
    limit_growth(*t, 2);
    logon::w_logon checked(session::Environment{w.g, w.host, w.services},
                           connect::run_connect_sequence);
    checked.ii_trans_index = 1;
    checked.sle_usrid.set_text("dba1");
    EXPECT_EQ(version::fn_version_validation(checked), -1);

    ASSERT_EQ(w.services.message_boxes.size(), 1u);
    EXPECT_NE(w.services.message_boxes[0].text.find("Nothing was changed."), std::string::npos)
        << w.services.message_boxes[0].text;
    EXPECT_GE(w.ui.progress.size(), 3u) << "it failed after the first steps";
    Look look(w.g, "fresh", "dba1", "pw");
    EXPECT_EQ(look.synonym("NUVRA_VERSION"), "");
    EXPECT_EQ(look.synonym("NUVRA_BASE_VERSION"), "");
    EXPECT_FALSE(look.table_exists("\"nuvra_version_3.1\""));
    EXPECT_FALSE(look.table_exists("\"nuvra_base_version_3\""));
    EXPECT_FALSE(look.table_exists("nuvra_user"));
    t->Disconnect();

    // The next logon finds nothing installed and installs it whole.
    w.services.message_boxes.clear();
    ASSERT_EQ(w.logon(2, "fresh", "dba1", "pw"), 1);
    EXPECT_EQ(look.synonym("NUVRA_VERSION"), "nuvra_version_3.1");
}

// From the step named `step` on, the server takes no more writes from the
// session (as a server whose disk is full for its journal too).
void stop_writes_at(Workbench& w, db::Transaction& t, const std::string& step) {
    w.ui.on_progress = [&t, step](const std::string& now) {
        if (now != step) return;
        auto* db = reinterpret_cast<sqlite3*>(t.DBHandle());
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA query_only = ON", nullptr, nullptr, nullptr), SQLITE_OK);
    };
}

TEST_F(InstallTest, AServerThatStopsTakingWritesHalfwayIsLeftAsItWas) {
    Workbench& w = start_with_server();
    auto t = dba_in_slot(w, 1);
    stop_writes_at(w, *t, "Creating the user table nuvra_user");
    EXPECT_EQ(w.host.install_objects("dba1", 1), session::ObjectsResult::failed);

    ASSERT_EQ(w.services.message_boxes.size(), 1u);
    EXPECT_NE(w.services.message_boxes[0].text.find("Nothing was changed."), std::string::npos)
        << w.services.message_boxes[0].text;
    Look look(w.g, "fresh", "dba1", "pw");
    EXPECT_FALSE(look.table_exists("\"nuvra_version_3.1\""));
    EXPECT_FALSE(look.table_exists("\"nuvra_base_version_3\""));
    EXPECT_FALSE(look.table_exists("nuvra_user"));
    t->Disconnect();
}

TEST_F(InstallTest, StepsThatCannotBeUndoneAreNamedInsteadOfNothingWasChanged) {
    Workbench& w = start_with_server();
    auto t = dba_in_slot(w, 1);
    // A session already inside a transaction gets no unit of work of its own:
    // each step is taken back by its own statement, as on a server that
    // commits DDL.
    auto* db = reinterpret_cast<sqlite3*>(t->DBHandle());
    ASSERT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    stop_writes_at(w, *t, "Creating the user table nuvra_user");
    EXPECT_EQ(w.host.install_objects("dba1", 1), session::ObjectsResult::failed);

    ASSERT_EQ(w.services.message_boxes.size(), 1u);
    const std::string& text = w.services.message_boxes[0].text;
    EXPECT_EQ(text.find("Nothing was changed."), std::string::npos) << text;
    EXPECT_NE(text.find("Part of it could not be taken back. A DBA must run these statements, in "
                        "this order, before the database is used again:\n"
                        "  DROP TABLE \"nuvra_base_version_3\"\n"
                        "  DROP TABLE \"nuvra_version_3.1\""),
              std::string::npos)
        << text;
    sqlite3_exec(db, "PRAGMA query_only = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    t->Disconnect();
}

TEST_F(InstallTest, ASynonymIsNamedWithItsOwnerForItsUndo) {
    Workbench& w = start_with_server("3");
    auto dba = nuvra::test::connect_as(*w.g.db_interfaces, "fresh", "dba1", "pw");
    EXPECT_EQ(synonym_target(*dba, "NUVRA_VERSION"), "\"nuvra_version_3\"");
    for (const char* sql :
         {"DROP PUBLIC SYNONYM NUVRA_VERSION",
          "CREATE PUBLIC SYNONYM NUVRA_VERSION FOR \"DBA1\".\"nuvra_version_3\""}) {
        dba->ExecuteImmediate(sql);
        ASSERT_EQ(dba->SQLCode, 0) << sql << ": " << dba->SQLErrText;
    }
    EXPECT_EQ(synonym_target(*dba, "NUVRA_VERSION"), "\"DBA1\".\"nuvra_version_3\"");
    EXPECT_EQ(synonym_target(*dba, "NO_SUCH_SYNONYM"), std::nullopt);
}

// Makes an object straight in a server file with the owner an older version
// recorded, when any account holding RESOURCE could take the workbench's
// names; "" leaves it the administrator's.
void plant(const std::filesystem::path& file, const std::string& sql, const std::string& name,
           const std::string& owner) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    std::string all = sql + ";";
    if (!owner.empty())
        all += "INSERT INTO srv_object (name, owner) VALUES ('" + name + "', '" + owner + "');";
    EXPECT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A DBA's session on `server` in slot 1, as the logon leaves it.
std::shared_ptr<db::Transaction> dba_on(Workbench& w, const std::string& server) {
    auto t = nuvra::test::connect_as(*w.g.db_interfaces, server, "dba1", "pw");
    EXPECT_EQ(t->SQLCode, 0) << t->SQLErrText;
    auto& slots = w.g.g_connection_array;
    if (slots.UpperBound() == 0) {
        EXPECT_EQ(nuvra::test::hold_slot(slots, t), 1);
    }
    auto& slot = slots.at(1);
    slot.t_sqlca = t;
    slot.b_connected = true;
    slot.s_isdba = "YES";
    return t;
}

// A server with the accounts of start_with_server, a second DBA, and a
// registration by the account that is no DBA.
void make_server(const std::filesystem::path& servers, const std::string& name,
                 const std::optional<std::string>& installed = std::nullopt) {
    auto admin = db::LocalServerAdmin::create(servers, name);
    ASSERT_TRUE(admin) << admin.error();
    for (const char* account : {"dba1", "dba2", "plain"})
        ASSERT_TRUE(admin->add_account(account, "pw", db::HashStrength::minimum));
    ASSERT_TRUE(admin->grant_role("dba1", "DBA"));
    ASSERT_TRUE(admin->grant_role("dba2", "DBA"));
    ASSERT_TRUE(admin->grant_role("plain", "RESOURCE"));
    if (installed) {
        ASSERT_TRUE(admin->install_objects(*installed, *installed));
    }
}

TEST_F(InstallTest, AnObjectNoInstallationMadeStopsItAndStaysAsItWas) {
    const std::string user_columns = "(internal_user_id INTEGER, connect_user TEXT, osuser TEXT)";
    struct {
        std::string sql;
        std::string name;
        std::string owner;
        std::string message;
    } const cases[] = {
        {"CREATE TABLE nuvra_user " + user_columns +
             "; INSERT INTO nuvra_user VALUES (1, 'PLAIN', NULL)",
         "nuvra_user", "PLAIN", "nuvra_user already exists and belongs to PLAIN, who is not a DBA"},
        {"CREATE TABLE \"nuvra_version_3.1\" (installed TEXT)", "nuvra_version_3.1", "PLAIN",
         "\"nuvra_version_3.1\" already exists and belongs to PLAIN, who is not a DBA"},
        {"CREATE VIEW nuvra_user AS SELECT 1 AS internal_user_id, 'PLAIN' AS connect_user, NULL "
         "AS osuser",
         "nuvra_user", "DBA1", "nuvra_user already exists as a VIEW, not as the table"},
        {"CREATE TABLE nuvra_user (id, name)", "nuvra_user", "",
         "nuvra_user already exists without the columns internal_user_id, connect_user and "
         "osuser"},
    };
    Workbench& w = start();
    int n = 0;
    for (const auto& c : cases) {
        const std::string server = "planted" + std::to_string(++n);
        make_server(dir / "servers", server);
        plant(dir / "servers" / (server + ".db"), c.sql, c.name, c.owner);
        auto t = dba_on(w, server);
        w.services.message_boxes.clear();
        EXPECT_EQ(w.host.install_objects("dba1", 1), session::ObjectsResult::failed) << c.message;
        ASSERT_EQ(w.services.message_boxes.size(), 1u) << c.message;
        const std::string& text = w.services.message_boxes[0].text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_NE(text.find("Drop or rename it, then install again."), std::string::npos) << text;
        EXPECT_NE(text.find("Nothing was changed."), std::string::npos) << text;
        t->Disconnect();

        Look look(w.g, server, "dba1", "pw");
        EXPECT_EQ(look.synonym("NUVRA_VERSION"), "") << c.message;
        EXPECT_EQ(look.table_exists("\"nuvra_version_3.1\""), c.name == "nuvra_version_3.1")
            << c.message;
        EXPECT_FALSE(look.table_exists("\"nuvra_base_version_3\"")) << c.message;
        if (c.owner == "PLAIN" && c.name == "nuvra_user") {
            long rows = -1;
            look.transaction().SelectInto("SELECT count(*) FROM nuvra_user", {&rows});
            EXPECT_EQ(rows, 1) << "the planted table keeps what it held";
        }
    }
}

TEST_F(InstallTest, AnUpgradeStopsAtAVersionTableNoInstallationMade) {
    Workbench& w = start();
    make_server(dir / "servers", "planted", "3");
    plant(dir / "servers" / "planted.db", "CREATE TABLE \"nuvra_version_3.1\" (x)",
          "nuvra_version_3.1", "PLAIN");
    auto t = dba_on(w, "planted");
    EXPECT_EQ(w.host.upgrade_objects(3, 1), session::ObjectsResult::failed);
    ASSERT_EQ(w.services.message_boxes.size(), 1u);
    EXPECT_NE(w.services.message_boxes[0].text.find(
                  "\"nuvra_version_3.1\" already exists and belongs to PLAIN"),
              std::string::npos)
        << w.services.message_boxes[0].text;
    t->Disconnect();
    EXPECT_EQ(Look(w.g, "planted", "dba1", "pw").synonym("NUVRA_VERSION"), "nuvra_version_3");
}

TEST_F(InstallTest, TablesOfTheAdministratorOrOfADbaAreKeptWithTheirRegistrations) {
    Workbench& w = start();
    // The administrator's (nuvra-server install-objects), another DBA's, the
    // installing DBA's own from an earlier installation.
    make_server(dir / "servers", "by_admin", "2.5");
    make_server(dir / "servers", "by_dba2");
    make_server(dir / "servers", "by_dba1");
    auto other = nuvra::test::connect_as(*w.g.db_interfaces, "by_dba2", "dba2", "pw");
    for (const char* sql :
         {"CREATE TABLE nuvra_user (internal_user_id NUMBER, connect_user VARCHAR2(30), "
          "osuser VARCHAR2(30))",
          "INSERT INTO nuvra_user VALUES (7, 'PLAIN', NULL)"}) {
        other->ExecuteImmediate(sql);
        ASSERT_EQ(other->SQLCode, 0) << sql << ": " << other->SQLErrText;
    }
    other->Disconnect();
    for (const char* server : {"by_admin", "by_dba2", "by_dba1", "by_dba1"}) {
        auto t = dba_on(w, server);
        EXPECT_EQ(w.host.install_objects("dba1", 1), session::ObjectsResult::done) << server;
        EXPECT_TRUE(w.services.message_boxes.empty())
            << server << ": " << w.services.message_boxes.front().text;
        t->Disconnect();
        EXPECT_EQ(Look(w.g, server, "dba1", "pw").synonym("NUVRA_VERSION"), "nuvra_version_3.1")
            << server;
    }
    Look look(w.g, "by_dba2", "dba1", "pw");
    std::string user;
    look.transaction().SelectInto("SELECT connect_user FROM nuvra_user", {&user});
    EXPECT_EQ(user, "PLAIN") << "the registrations stay";
}

TEST(ServerObjectsTest, UserNamesBecomeSafeLiterals) {
    EXPECT_EQ(user_literal("scott"), "'SCOTT'");
    EXPECT_EQ(user_literal("o'brien'); drop table x; --"), "'O''BRIEN''); DROP TABLE X; --'");
}

}  // namespace
}  // namespace nuvra::host::test
