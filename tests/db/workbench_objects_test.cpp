// The administrator's installation of the workbench's objects takes over only
// what an installation could have made, and stops, changing nothing, at an
// object of those names that another account planted.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "db/local/local_server_admin.hpp"
#include "temp_dir.hpp"

namespace nuvra::db::testing {
namespace {

struct Planted {
    std::string sql;    // run straight on the server file
    std::string name;   // of the object made
    std::string owner;  // recorded as an older version did; "" for the administrator
    std::string error;  // in the installation's refusal; "" when it goes ahead
};

class WorkbenchObjects : public ::testing::Test {
  protected:
    // A server with a DBA and an account holding RESOURCE, and `p` planted.
    LocalServerAdmin server_with(const std::string& name, const Planted& p) {
        auto admin = LocalServerAdmin::create(dir_, name);
        EXPECT_TRUE(admin) << admin.error();
        for (const char* account : {"SYSTEM", "MAKER"})
            EXPECT_TRUE(admin->add_account(account, "pw", HashStrength::minimum));
        EXPECT_TRUE(admin->grant_role("SYSTEM", "DBA"));
        EXPECT_TRUE(admin->grant_role("MAKER", "RESOURCE"));
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(admin->file().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        std::string sql = p.sql + ";";
        if (!p.owner.empty())
            sql += "INSERT INTO srv_object VALUES ('" + p.name + "', '" + p.owner + "');";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
        return std::move(*admin);
    }
    // The table NUVRA_VERSION designates; "" for none.
    static std::string version_synonym(const LocalServerAdmin& admin) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(admin.file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT table_name FROM srv_synonym WHERE synonym_name = "
                           "'NUVRA_VERSION'",
                           -1, &stmt, nullptr);
        std::string out;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }

    nuvra::test::TempDir temp_{"objects"};
    std::filesystem::path dir_ = temp_.path();
};

TEST_F(WorkbenchObjects, AnInstallationTakesOverOnlyWhatAnInstallationCouldHaveMade) {
    const std::string users = "(internal_user_id INTEGER, connect_user TEXT, osuser TEXT)";
    const Planted cases[] = {
        {"CREATE TABLE nuvra_user " + users, "nuvra_user", "MAKER",
         "'nuvra_user' already exists and belongs to MAKER, who is not a DBA"},
        {"CREATE TABLE \"nuvra_version_3.1\" (x)", "nuvra_version_3.1", "MAKER",
         "'nuvra_version_3.1' already exists and belongs to MAKER, who is not a DBA"},
        {"CREATE VIEW \"nuvra_base_version_3.0\" AS SELECT 1", "nuvra_base_version_3.0", "SYSTEM",
         "'nuvra_base_version_3.0' already exists as a view"},
        {"CREATE TABLE NUVRA_USER (id)", "NUVRA_USER", "",
         "'nuvra_user' already exists without the column internal_user_id"},
        // What an installation could have made: the administrator's, a DBA's.
        {"CREATE TABLE nuvra_user " + users, "nuvra_user", "", ""},
        {"CREATE TABLE nuvra_user " + users, "nuvra_user", "SYSTEM", ""},
        {"CREATE TABLE \"nuvra_version_3.1\" (installed_by TEXT, installed_on TEXT)",
         "nuvra_version_3.1", "SYSTEM", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto admin = server_with("s" + std::to_string(++n), c);
        const auto installed = admin.install_objects("3.1", "3.0");
        const auto registered = admin.register_user("MAKER", std::nullopt, 2);
        if (c.error.empty()) {
            EXPECT_TRUE(installed) << c.sql << ": " << installed.error();
            EXPECT_TRUE(registered) << c.sql << ": " << registered.error();
            EXPECT_EQ(version_synonym(admin), "nuvra_version_3.1") << c.sql;
            continue;
        }
        ASSERT_FALSE(installed) << c.sql;
        EXPECT_NE(installed.error().find(c.error), std::string::npos) << installed.error();
        EXPECT_NE(installed.error().find("drop or rename it first"), std::string::npos);
        EXPECT_EQ(version_synonym(admin), "") << "nothing changed: " << c.sql;
        if (c.name == "nuvra_user") {
            ASSERT_FALSE(registered) << "no registration goes into it: " << c.sql;
            EXPECT_NE(registered.error().find(c.error), std::string::npos) << registered.error();
        }
    }
}

}  // namespace
}  // namespace nuvra::db::testing
