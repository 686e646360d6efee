#pragma once
// A Connect dialog over a fresh workbench directory holding one local server
// "orcl" with the accounts the logon cases need.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "connect/connect_sequence.hpp"
#include "db/local/local_server_admin.hpp"
#include "hold_slot.hpp"
#include "logon/w_logon.hpp"
#include "recording_host.hpp"
#include "runtime/profile.hpp"
#include "scripted_services.hpp"
#include "session/globals.hpp"
#include "temp_dir.hpp"

namespace nuvra::connect::test {

// Accounts of the server, all with the password "secret":
//   TUNER_DBA  DBA, not registered
//   TUNER      registered (id 7), holds NUVRA_USER
//   NOROLE     registered (id 8), no role
//   PLAIN      neither registered nor holding a role
class ConnectFixture : public ::testing::Test {
  protected:
    ConnectFixture() {
        g.g_directory_name = dir.string() + "/";
        g.g_ini_file = "nuvra.ini";
        g.g_product_name = "Nuvra";
        g.g_nuvra_version = 3.1;
        g.db_interfaces = std::make_shared<db::InterfaceRegistry>(dir / "servers");
    }
    ~ConnectFixture() override {
        window.reset();
        g.g_connection_array = {};
        admin.reset();
    }

    void SetUp() override { make_server(); }

    void make_server(const db::ServerOptions& options = {}) {
        auto created = db::LocalServerAdmin::create(dir / "servers", "orcl", options);
        ASSERT_TRUE(created) << created.error();
        admin.emplace(std::move(*created));
        for (const char* account : {"tuner_dba", "tuner", "norole", "plain"})
            ASSERT_TRUE(admin->add_account(account, "secret", db::HashStrength::minimum));
        ASSERT_TRUE(admin->grant_role("tuner_dba", "DBA"));
        ASSERT_TRUE(admin->grant_role("tuner", "NUVRA_USER"));
        ASSERT_TRUE(admin->install_objects("3.1", "3.0"));
        ASSERT_TRUE(admin->register_user("TUNER", std::nullopt, 7));
        ASSERT_TRUE(admin->register_user("NOROLE", std::nullopt, 8));
    }

    logon::w_logon& open_window() {
        window = std::make_unique<logon::w_logon>(session::Environment{g, host, services},
                                                  run_connect_sequence);
        window->open();
        return *window;
    }

    // Opens the dialog, fills it and presses Connect.
    logon::w_logon& logon(const std::string& user, const std::string& password = "secret",
                          const std::string& server = "orcl") {
        auto& w = window ? *window : open_window();
        w.sle_server.set_text(server);
        w.sle_usrid.set_text(user);
        w.sle_passwd.set_text(password);
        w.cb_ok_clicked();
        return w;
    }

    std::string ini(const std::string& section, const std::string& key) {
        return runtime::ProfileString(g.ini_path(), section, key, "<missing>");
    }

    session::s_instance slot(int index) const { return g.g_connection_array.get(index); }

    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        for (const auto& box : services.message_boxes) result.push_back(box.title);
        return result;
    }

    nuvra::test::TempDir temp{"connect"};
    std::filesystem::path dir = temp.path();
    session::Globals g;
    nuvra::test::RecordingHost host{g};
    nuvra::test::ScriptedServices services;
    std::unique_ptr<logon::w_logon> window;
    std::optional<db::LocalServerAdmin> admin;
};

}  // namespace nuvra::connect::test
