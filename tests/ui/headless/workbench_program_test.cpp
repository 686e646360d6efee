#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "headless_fixture.hpp"

#ifdef NUVRA_WORKBENCH_BIN

namespace nuvra::ui::headless::test {
namespace {

class WorkbenchProgram : public HeadlessFixture {
  protected:
    // Runs the program with the script on standard input; its exit code.
    int run_program(const std::string& options, const std::string& script) {
        const auto script_file = dir / "script.txt";
        std::ofstream(dir / "file.txt") << "not a directory";
        std::ofstream(script_file) << script;
        const std::string command = std::string("'") + NUVRA_WORKBENCH_BIN + "' " + options +
                                    " < '" + script_file.string() + "' > '" +
                                    (dir / "out.txt").string() + "' 2> '" +
                                    (dir / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        stdout_text = read(dir / "out.txt");
        stderr_text = read(dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string stdout_text, stderr_text;
};

TEST_F(WorkbenchProgram, RunsAScriptFromStandardInput) {
    const int code =
        run_program("--headless --dir '" + dir.string() + "' --client-version 3 --ini w.ini",
                    "remember ORCL orcl_srv\nopen\nshow\nclick cb_cancel\n");
    EXPECT_EQ(code, 0) << stderr_text;
    EXPECT_NE(stdout_text.find("text st_product_version Version 3.0 R1\n"), std::string::npos)
        << stdout_text;
    // The first start made the demo server and its remembered instance.
    EXPECT_NE(stdout_text.find("list ddlb_instance Demo | ORCL\n"), std::string::npos);
    EXPECT_NE(stdout_text.find("selected ddlb_instance 1 Demo\n"), std::string::npos);
    EXPECT_TRUE(stdout_text.ends_with("menu disconnected\nclosed -1\n")) << stdout_text;
    EXPECT_TRUE(std::filesystem::exists(dir / "w.ini"));
    EXPECT_EQ(stderr_text, "");
}

TEST_F(WorkbenchProgram, BadLineExitsNonZeroNamingTheLine) {
    const int code =
        run_program("--headless --dir '" + dir.string() + "'", "open\nclick nowhere\nshow\n");
    EXPECT_NE(code, 0);
    EXPECT_EQ(stderr_text, "line 2: click needs one control name\n");
    EXPECT_EQ(stdout_text.find("title"), std::string::npos);  // line 3 never ran
}

TEST_F(WorkbenchProgram, RefusesToRunWithoutHeadlessOrWithBadOptions) {
    EXPECT_EQ(run_program("--headless --screenshot x.png", ""), 2);
    EXPECT_NE(stderr_text.find("do not go together"), std::string::npos);
    EXPECT_EQ(run_program("--headless --client-version three", ""), 2);
    EXPECT_EQ(run_program("--headless --dir '" + (dir / "file.txt").string() + "'", ""), 1);
    EXPECT_EQ(run_program("--help", ""), 0);
    EXPECT_NE(stdout_text.find("usage:"), std::string::npos);
}

}  // namespace
}  // namespace nuvra::ui::headless::test

#endif
