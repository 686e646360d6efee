#pragma once
// A Connect dialog over a fresh workbench directory, a recording host and
// scripted services.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "connect_as.hpp"
#include "db/local/local_server_admin.hpp"
#include "db/transaction.hpp"
#include "hold_slot.hpp"
#include "logon/w_logon.hpp"
#include "recording_host.hpp"
#include "scripted_services.hpp"
#include "session/globals.hpp"
#include "temp_dir.hpp"

namespace nuvra::logon::test {

class LogonFixture : public ::testing::Test {
  protected:
    LogonFixture() {
        g.g_directory_name = dir.string() + "/";
        g.g_ini_file = "nuvra.ini";
        g.g_product_name = "Nuvra";
        g.g_nuvra_version = 3.1;
        g.gs_product_release = " R1";
        g.db_interfaces = std::make_shared<db::InterfaceRegistry>(dir / "servers");
    }
    ~LogonFixture() override { window.reset(); }

    // Connect is the layer above's: these tests never press it.
    w_logon& make_window() {
        window = std::make_unique<w_logon>(session::Environment{g, host, services}, nullptr);
        return *window;
    }

    void write_ini(const std::string& text) {
        std::ofstream(g.ini_path(), std::ios::binary) << text;
    }

    void remember(const std::string& name, const std::string& connect) {
        g.remembered.add({name, connect, "", ""});
    }

    // A transaction connected to a local server as SCOTT/tiger.
    std::shared_ptr<db::Transaction> connected_transaction() {
        if (!server_made) {
            auto admin = db::LocalServerAdmin::create(dir / "servers", "orcl");
            EXPECT_TRUE(admin.has_value());
            if (admin) {
                EXPECT_TRUE(admin->add_account("scott", "tiger", db::HashStrength::minimum));
            }
            server_made = true;
        }
        auto t = nuvra::test::connect_as(*g.db_interfaces, "orcl", "scott", "tiger");
        EXPECT_EQ(t->SQLCode, 0) << t->SQLErrText;
        return t;
    }

    nuvra::test::TempDir temp{"logon"};
    std::filesystem::path dir = temp.path();
    session::Globals g;
    nuvra::test::RecordingHost host{g};
    nuvra::test::ScriptedServices services;
    std::unique_ptr<w_logon> window;
    bool server_made = false;
};

}  // namespace nuvra::logon::test
