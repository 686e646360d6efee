#pragma once
// A real local server in a fresh temporary directory, with the accounts the
// tests log on as.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "connect_as.hpp"
#include "db/interface_registry.hpp"
#include "db/local/local_server_admin.hpp"
#include "db/transaction.hpp"
#include "temp_dir.hpp"

namespace nuvra::db::testing {

class ServerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto admin = LocalServerAdmin::create(dir_, "TESTDB");
        ASSERT_TRUE(admin) << admin.error();
        admin_ = std::make_unique<LocalServerAdmin>(std::move(*admin));
        // SYSTEM: a DBA; WB: registered and holding NUVRA_USER; STRANGER: neither;
        // NOVER: registered, but may not read the version view.
        for (const char* name : {"SYSTEM", "WB", "STRANGER", "NOVER"})
            ASSERT_TRUE(
                admin_->add_account(name, std::string(name) + "_pw", HashStrength::minimum));
        ASSERT_TRUE(admin_->grant_role("SYSTEM", "DBA"));
        ASSERT_TRUE(admin_->grant_role("WB", "NUVRA_USER"));
        ASSERT_TRUE(admin_->grant_role("NOVER", "NUVRA_USER"));
        ASSERT_TRUE(admin_->revoke_view("NOVER", "sys.v_$version"));
        ASSERT_TRUE(admin_->install_objects("3.1", "2.0"));
        ASSERT_TRUE(admin_->register_user("WB", std::nullopt, 7));
        ASSERT_TRUE(admin_->register_user("NOVER", "%", 8));
        registry_ = std::make_unique<InterfaceRegistry>(dir_);
    }
    void TearDown() override { admin_.reset(); }

    // A connected transaction for one of the fixture's accounts.
    std::shared_ptr<Transaction> logon(const std::string& user,
                                       const std::string& server = "TESTDB") {
        return nuvra::test::connect_as(*registry_, server, user, user + "_pw");
    }

    nuvra::test::TempDir temp_{"db"};
    std::filesystem::path dir_ = temp_.path();
    std::unique_ptr<LocalServerAdmin> admin_;
    std::unique_ptr<InterfaceRegistry> registry_;
};

}  // namespace nuvra::db::testing
