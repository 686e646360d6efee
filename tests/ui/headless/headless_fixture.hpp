#pragma once
// A headless front end over a fresh workbench directory; scripts run in-process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "db/local/local_server_admin.hpp"
#include "session/globals.hpp"
#include "temp_dir.hpp"
#include "ui/headless/headless_workbench.hpp"

namespace nuvra::ui::headless::test {

class HeadlessFixture : public ::testing::Test {
  protected:
    HeadlessFixture() {
        g.g_directory_name = dir.string() + "/";
        g.g_ini_file = "nuvra.ini";
        g.g_nuvra_version = 3.1;
        g.gs_product_release = " R1";
        g.db_interfaces = std::make_shared<db::InterfaceRegistry>(dir / "servers");
    }
    // The local server "orcl" with these accounts, each with the password "secret".
    void make_server(std::initializer_list<const char*> accounts) {
        auto created = db::LocalServerAdmin::create(dir / "servers", "orcl");
        ASSERT_TRUE(created) << created.error();
        admin.emplace(std::move(*created));
        for (const char* account : accounts)
            ASSERT_TRUE(admin->add_account(account, "secret", db::HashStrength::minimum));
    }
    // Runs a script; the printed lines, and the exit status in status.
    std::vector<std::string> run(const std::string& script) {
        std::istringstream in(script);
        status = runner.run(in, err);
        std::vector<std::string> lines;
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);) lines.push_back(line);
        out.str("");
        return lines;
    }

    nuvra::test::TempDir temp{"headless"};
    std::filesystem::path dir = temp.path();
    session::Globals g;
    std::optional<db::LocalServerAdmin> admin;  // set by make_server
    std::ostringstream out, err;
    HeadlessWorkbench bench{g, out};
    HeadlessServices& services = bench.services;
    HeadlessHost& host = bench.host;
    ScriptRunner& runner = bench.runner;
    int status = -1;
};

}  // namespace nuvra::ui::headless::test
