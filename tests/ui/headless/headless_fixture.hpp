#pragma once
// A headless front end over a fresh workbench directory; scripts run in-process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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
    std::ostringstream out, err;
    HeadlessWorkbench bench{g, out};
    HeadlessServices& services = bench.services;
    HeadlessHost& host = bench.host;
    ScriptRunner& runner = bench.runner;
    int status = -1;
};

}  // namespace nuvra::ui::headless::test
