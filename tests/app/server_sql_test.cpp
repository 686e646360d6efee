// nuvra-server sql: a person's way into a local server as one account.
#include "app/server_sql.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "db/local/local_server_admin.hpp"
#include "temp_dir.hpp"

namespace nuvra::app {
namespace {

class ServerSql : public ::testing::Test {
  protected:
    void SetUp() override {
        auto admin = db::LocalServerAdmin::create(dir_.path(), "demo");
        ASSERT_TRUE(admin) << admin.error();
        ASSERT_TRUE(admin->add_account("SCOTT", "tiger", db::HashStrength::minimum));
        ASSERT_TRUE(admin->grant_role("SCOTT", "NUVRA_USER"));
        ASSERT_TRUE(admin->install_objects("3.1", "3.0"));
        ASSERT_TRUE(admin->register_user("SCOTT", std::nullopt, 1));
    }
    int run(const std::string& password, const std::string& script) {
        std::istringstream in(script);
        out_.str("");
        err_.str("");
        return run_sql_session(dir_.path(), "demo", "scott", password, in, out_, err_);
    }
    test::TempDir dir_{"sql"};
    std::ostringstream out_, err_;
};

TEST_F(ServerSql, RunsEachStatementAsTheAccountMay) {
    EXPECT_EQ(run("tiger",
                  "SELECT connect_user, osuser\n  FROM nuvra_user;\n"
                  "SELECT count(*) FROM dual\n/\n"),
              0)
        << err_.str();
    EXPECT_EQ(out_.str(), "SCOTT | (null)\n1 row selected.\n1\n1 row selected.\n");

    EXPECT_EQ(run("tiger", "DROP TABLE nuvra_user;\nSELECT count(*) FROM nuvra_user;\n"), 1);
    EXPECT_EQ(err_.str(), "ORA-01031: insufficient privileges\n");
    EXPECT_EQ(out_.str(), "1\n1 row selected.\n") << "the statements after a refusal still run";
}

TEST_F(ServerSql, AWrongPasswordRunsNothing) {
    EXPECT_EQ(run("lion", "SELECT 1 FROM dual;\n"), 1);
    EXPECT_EQ(err_.str(), "ORA-01017: invalid username/password; logon denied\n");
    EXPECT_EQ(out_.str(), "");
}

}  // namespace
}  // namespace nuvra::app
