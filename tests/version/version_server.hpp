#pragma once
// A local server with a DBA account and a plain one, a logon window whose
// slot 1 is connected to it, and the recording host and scripted services.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "connect_as.hpp"
#include "db/interface_registry.hpp"
#include "db/local/local_server_admin.hpp"
#include "db/transaction.hpp"
#include "hold_slot.hpp"
#include "logon/w_logon.hpp"
#include "recording_host.hpp"
#include "scripted_services.hpp"
#include "temp_dir.hpp"
#include "version/installed_versions.hpp"

namespace nuvra::version::testing {

class VersionServer : public ::testing::Test {
  protected:
    void SetUp() override {
        // Fresh records, also when a table of cases runs SetUp again.
        g = session::Globals{};
        services = nuvra::test::ScriptedServices{};
        host.calls.clear();
        admin_.reset();
        temp_.emplace("version");
        dir_ = temp_->path();
        auto created = db::LocalServerAdmin::create(dir_, "vsrv");
        ASSERT_TRUE(created) << created.error();
        admin_.emplace(std::move(*created));
        ASSERT_TRUE(admin_->add_account("tuner_dba", "secret", db::HashStrength::minimum));
        ASSERT_TRUE(admin_->grant_role("tuner_dba", "DBA"));
        ASSERT_TRUE(admin_->add_account("tuner_user", "secret", db::HashStrength::minimum));
        g.g_product_name = "Tuner";
        g.g_nuvra_version = 3.1;
        g.db_interfaces = std::make_shared<db::InterfaceRegistry>(dir_);
    }
    void TearDown() override {
        w.reset();
        g.g_connection_array = {};
        admin_.reset();
        temp_.reset();
    }

    // The installed objects; nullopt leaves a synonym out.
    void install(const std::optional<std::string>& version,
                 const std::optional<std::string>& base) {
        if (version) {
            ASSERT_TRUE(admin_->point_synonym("NUVRA_VERSION", "nuvra_version_" + *version));
        }
        if (base) {
            ASSERT_TRUE(admin_->point_synonym("NUVRA_BASE_VERSION", "nuvra_base_version_" + *base));
        }
    }
    void point(const std::string& synonym, const std::string& table) {
        ASSERT_TRUE(admin_->point_synonym(synonym, table));
    }

    // Connects slot 1 as the account and opens the window on it.
    void connect(const std::string& account, bool slot_says_dba) {
        auto t = nuvra::test::connect_as(*g.db_interfaces, "vsrv", account, "secret");
        ASSERT_EQ(t->SQLCode, 0) << t->SQLErrText;
        ASSERT_EQ(nuvra::test::hold_slot(g.g_connection_array, t), 1);
        g.g_connection_array.at(1).s_isdba = slot_says_dba ? "YES" : "";
        // Connect is not pressed: the check is run on its own.
        w = std::make_unique<logon::w_logon>(session::Environment{g, host, services}, nullptr);
        w->ii_trans_index = 1;
        w->sle_usrid.set_text(account);
    }

    // What the server's NUVRA_VERSION designates now, read on a fresh session.
    std::string designated_version() {
        const auto t = nuvra::test::connect_as(*g.db_interfaces, "vsrv", "tuner_user", "secret");
        EXPECT_EQ(t->SQLCode, 0) << t->SQLErrText;
        return read_version_names(*t).version;
    }

    session::Globals g;
    nuvra::test::ScriptedServices services;
    nuvra::test::RecordingHost host{g};
    std::unique_ptr<logon::w_logon> w;

  private:
    std::optional<nuvra::test::TempDir> temp_;
    std::filesystem::path dir_;
    std::optional<db::LocalServerAdmin> admin_;
};

}  // namespace nuvra::version::testing
