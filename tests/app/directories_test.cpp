// Where the programs keep their files, and that both agree on it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_run.hpp"
#include "temp_dir.hpp"

namespace nuvra::test {
namespace {

namespace fs = std::filesystem;

class Directories : public ::testing::Test {
  protected:
    TempDir home{"home"};

    ProgramRun run(const std::string& env, const std::string& program, const std::string& args,
                   const std::string& input = "") {
        return run_program("env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='" + home.path().string() +
                               "' " + env + " '" + program + "' " + args,
                           input, home.path());
    }

    static std::string logon_as(const std::string& password) {
        return "open\ntype sle_usrid SCOTT\ntype sle_passwd " + password + "\nclick cb_ok\nslots\n";
    }
};

TEST_F(Directories, SettingsInXdgConfigServersAndHelpInXdgData) {
    const std::string xdg = "XDG_CONFIG_HOME='" + (home.path() / "cfg").string() +
                            "' XDG_DATA_HOME='" + (home.path() / "data").string() + "'";
    // Help (cb_1) finds its file in the data directory, not beside the INI file.
    const auto wb = run(xdg, NUVRA_WORKBENCH_BIN, "--headless", "open\nclick cb_1\n");
    ASSERT_EQ(wb.code, 0) << wb.err;
    EXPECT_NE(wb.out.find("help-topic Connecting to a database"), std::string::npos) << wb.out;
    EXPECT_TRUE(fs::exists(home.path() / "cfg/nuvra/nuvra.ini"));
    EXPECT_TRUE(fs::exists(home.path() / "data/nuvra/Nuvra3.hlp"));
    EXPECT_TRUE(fs::exists(home.path() / "data/nuvra/servers/demo.db"));
    EXPECT_FALSE(fs::exists(home.path() / "cfg/nuvra/Nuvra3.hlp"));
    EXPECT_FALSE(fs::exists(home.path() / ".nuvra"));
    EXPECT_EQ(fs::status(home.path() / "cfg/nuvra").permissions(), fs::perms::owner_all);

    // nuvra-server finds the workbench's servers without being told.
    const auto listed = run(xdg, NUVRA_SERVER_BIN, "list");
    EXPECT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(listed.out, "demo\n");
}

TEST_F(Directories, AnExistingDotNuvraKeepsWorking) {
    fs::create_directory(home.path() / ".nuvra");
    const auto wb = run("", NUVRA_WORKBENCH_BIN, "--headless", "");
    ASSERT_EQ(wb.code, 0) << wb.err;
    EXPECT_TRUE(fs::exists(home.path() / ".nuvra/nuvra.ini"));
    EXPECT_TRUE(fs::exists(home.path() / ".nuvra/servers/demo.db"));
    EXPECT_FALSE(fs::exists(home.path() / ".config/nuvra"));
    EXPECT_EQ(run("", NUVRA_SERVER_BIN, "list").out, "demo\n");
}

// Where no local server can be kept, the workbench still opens (logons to
// Oracle need none), says once what is wrong with the servers directory, and
// a logon goes on to the Oracle client. Made on the next start that can.
TEST_F(Directories, NoServersDirectoryIsToldOnceAndTheWorkbenchRuns) {
    const fs::path wb = home.path() / "wb";
    fs::create_directory(wb);
    std::ofstream(wb / "servers") << "not a directory";
    const struct {
        const char* name;
        std::string env, args, says;
    } cases[] = {
        {"a file named servers", "", "--headless --dir '" + wb.string() + "'",
         "nuvra-workbench: the servers directory " + (wb / "servers").string() +
             " is a file, not a directory; no local server can be made or used\n"},
        // Not even root may make a directory there.
        {"a data directory that cannot be written",
         "XDG_CONFIG_HOME='" + (home.path() / "cfg").string() + "' XDG_DATA_HOME=/proc/self/none",
         "--headless",
         "nuvra-workbench: the servers directory /proc/self/none/nuvra/servers cannot be made: "
         "No such file or directory; no local server can be made or used\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run_wb =
            run(c.env, NUVRA_WORKBENCH_BIN, c.args,
                "open\ntype sle_server prod\ntype sle_usrid TUNER\ntype sle_passwd x\n"
                "click cb_ok\nclick cb_cancel\n");
        EXPECT_EQ(run_wb.code, 0) << run_wb.err;
        EXPECT_EQ(run_wb.err, c.says);
        EXPECT_TRUE(run_wb.out.starts_with("opened Connect\n")) << run_wb.out;
        EXPECT_NE(run_wb.out.find("message-box Nuvra Database Connect | The following message "
                                  "was returned:\\n12154:ORA-12154"),
                  std::string::npos)
            << run_wb.out;
        EXPECT_TRUE(run_wb.out.ends_with("closed -1\n")) << run_wb.out;
    }

    fs::remove(wb / "servers");
    const auto mended = run("", NUVRA_WORKBENCH_BIN, "--headless --dir '" + wb.string() + "'", "");
    EXPECT_EQ(mended.code, 0) << mended.err;
    EXPECT_EQ(mended.err, "");
    EXPECT_TRUE(fs::exists(wb / "servers" / "demo.db"));
}

// The README's way to change the demo's password keeps SCOTT a user.
TEST_F(Directories, SetPasswordKeepsRolesAndRegistration) {
    const std::string dir = "--dir '" + (home.path() / "wb").string() + "'";
    ASSERT_EQ(run("", NUVRA_WORKBENCH_BIN, "--headless " + dir, "").code, 0);
    const auto set = run("", NUVRA_SERVER_BIN,
                         "set-password demo SCOTT --strength minimum --dir '" +
                             (home.path() / "wb/servers").string() + "'",
                         "lion\n");
    ASSERT_EQ(set.code, 0) << set.err;

    const auto with_new = run("", NUVRA_WORKBENCH_BIN, "--headless " + dir, logon_as("lion"));
    EXPECT_NE(with_new.out.find("slot 1 connected user=SCOTT"), std::string::npos) << with_new.out;
    const auto with_old = run("", NUVRA_WORKBENCH_BIN, "--headless " + dir, logon_as("tiger"));
    EXPECT_NE(with_old.out.find("ORA-01017"), std::string::npos) << with_old.out;
    EXPECT_EQ(with_old.out.find("slot 1 connected"), std::string::npos);
}

}  // namespace
}  // namespace nuvra::test
