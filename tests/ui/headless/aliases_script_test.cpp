// The headless front end's aliases command and the Connect dialog's alias
// offer: the client's tnsnames.ora in its own order, a malformed file named once.
#include <stdlib.h>

#include <fstream>

#include "headless_fixture.hpp"

namespace nuvra::ui::headless::test {
namespace {

class AliasesScriptTest : public HeadlessFixture {
  protected:
    AliasesScriptTest() {
        std::filesystem::create_directories(dir / "tns");
        ::setenv("TNS_ADMIN", (dir / "tns").c_str(), 1);
    }
    ~AliasesScriptTest() override { ::unsetenv("TNS_ADMIN"); }

    void tnsnames(const std::string& text) {
        std::ofstream(dir / "tns" / "tnsnames.ora", std::ios::trunc) << text;
    }
};

TEST_F(AliasesScriptTest, PrintsTheAliasesInTheFilesOrder) {
    tnsnames(
        "# databases\n"
        "PROD.WORLD, PROD =\n"
        "  (DESCRIPTION = (ADDRESS = (HOST = prod)))\n"
        "dev = (DESCRIPTION = (ADDRESS = (HOST = dev)))\n");
    EXPECT_EQ(run("aliases\n"), std::vector<std::string>{"aliases PROD.WORLD | PROD | dev"});
    EXPECT_EQ(status, 0);

    // The dialog offers the same as completion of the connect string.
    run("open\n");
    ASSERT_NE(runner.window(), nullptr);
    EXPECT_EQ(runner.window()->sle_server.completions(),
              (std::vector<std::string>{"PROD.WORLD", "PROD", "dev"}));
}

TEST_F(AliasesScriptTest, NoFileNoAliases) {
    EXPECT_EQ(run("aliases\n"), std::vector<std::string>{"aliases"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run("aliases now\n"), std::vector<std::string>{});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "line 1: aliases takes no arguments\n");
}

TEST_F(AliasesScriptTest, AMalformedFileIsNamedOnceAndTheAliasesBeforeItCount) {
    tnsnames(
        "A = (DESCRIPTION = (ADDRESS = (HOST = a)))\n"
        "B = (DESCRIPTION = (ADDRESS = (HOST = b))\n"
        "C = (DESCRIPTION = (ADDRESS = (HOST = c)))\n");
    const std::string named = "status Malformed " + (dir / "tns" / "tnsnames.ora").string() +
                              ", line 2: a parenthesis of this entry is not closed. Only the "
                              "aliases before it are offered.";
    EXPECT_EQ(run("aliases\naliases\nopen\n"),
              (std::vector<std::string>{named, "aliases A", "aliases A", "opened Connect",
                                        "host fn_move_to_center Connect"}));
}

}  // namespace
}  // namespace nuvra::ui::headless::test
