// Both programs' command lines: arguments -> exit code, stream, first line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "nuvra_version.hpp"
#include "program_run.hpp"
#include "temp_dir.hpp"

namespace nuvra::test {
namespace {

struct Case {
    std::string env;   // more for env(1): "-u NAME"s, then NAME=VALUEs
    std::string args;  // {wb} and {srv} are the programs, {dir} the test's directory
    std::string input;
    int code;
    bool on_err;  // where the first line is written
    std::string first_line;
};

std::string replace_all(std::string text, const std::string& what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

class CommandLine : public ::testing::Test {
  protected:
    TempDir dir{"cmdline"};

    std::string expand(const std::string& text) const {
        std::string t = replace_all(text, "{wb}", NUVRA_WORKBENCH_BIN);
        t = replace_all(t, "{srv}", NUVRA_SERVER_BIN);
        return replace_all(t, "{dir}", dir.path().string());
    }

    // In order: later cases see what earlier ones made. HOME is the test's,
    // so that the default directories are too.
    void run_all(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const std::string command = "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME " + expand(c.env) +
                                        " HOME='" + dir.path().string() + "/home' " +
                                        expand(c.args);
            const ProgramRun run = run_program(command, c.input, dir.path());
            SCOPED_TRACE(c.env + " " + c.args + "\nstdout: " + run.out + "\nstderr: " + run.err);
            EXPECT_EQ(run.code, c.code);
            EXPECT_EQ(run.first_line(c.on_err), expand(c.first_line));
            // A run that has nothing to report leaves the other stream empty.
            if (c.code == 2) {
                EXPECT_EQ(run.out, "");
            }
            if (c.code == 0 && !c.on_err) {
                EXPECT_EQ(run.err, "");
            }
        }
    }
};

const std::string version(kVersion);

TEST_F(CommandLine, Server) {
    const bool err = true, out = false;
    run_all({
        {"", "{srv} --version", "", 0, out, "nuvra-server " + version},
        {"", "{srv} -V", "", 0, out, "nuvra-server " + version},
        {"", "{srv} --help", "", 0, out,
         "Usage: nuvra-server [--dir DIR] COMMAND [SERVER] [ARGUMENTS]"},
        {"", "{srv} list -h", "", 0, out,
         "Usage: nuvra-server [--dir DIR] COMMAND [SERVER] [ARGUMENTS]"},
        {"", "{srv} -v", "", 2, err, "nuvra-server: unknown option -v"},
        {"", "{srv}", "", 2, err, "Usage: nuvra-server [--dir DIR] COMMAND [SERVER] [ARGUMENTS]"},
        {"", "{srv} frobnicate x", "", 2, err, "nuvra-server: unknown command 'frobnicate'"},
        {"", "{srv} create", "", 2, err,
         "nuvra-server: usage: nuvra-server create SERVER [--db-name NAME] [--block-size N] "
         "[--multiblock N] [--banner LINE]..."},
        {"", "{srv} create s1 --bogus", "", 2, err, "nuvra-server: unknown option --bogus"},
        {"", "{srv} create s1 --dir", "", 2, err, "nuvra-server: --dir needs a value"},
        {"", "{srv} create s1 --block-size 0 --dir {dir}/s", "", 2, err,
         "nuvra-server: --block-size: not a positive number: 0"},
        // Options in any position, also --dir after the command.
        {"", "{srv} create s1 --dir {dir}/s --db-name PROD", "", 0, out, "created {dir}/s/s1.db"},
        {"", "{srv} show nosuch --dir {dir}/s", "", 1, err,
         "nuvra-server: no server 'nosuch' in {dir}/s"},
        {"", "{srv} show s1 --strength minimum --dir {dir}/s", "", 2, err,
         "nuvra-server: show takes no --strength"},
        {"", "{srv} --dir={dir}/s list", "", 0, out, "s1"},
        {"", "{srv} add-account --dir {dir}/s s1 TUNER --strength minimum", "pw\n", 0, out, ""},
        {"", "{srv} add-account --dir {dir}/s s1 TUNER --strength minimum", "pw\n", 1, err,
         "nuvra-server: account 'TUNER' already exists"},
        {"", "{srv} add-account --dir {dir}/s s1 X --strength weak", "pw\n", 2, err,
         "nuvra-server: unknown strength weak"},
        {"", "{srv} set-password --dir {dir}/s s1 NOBODY", "pw\n", 1, err,
         "nuvra-server: no account 'NOBODY'"},
        {"", "{srv} set-parameter --dir {dir}/s s1 p", "", 2, err,
         "nuvra-server: set-parameter needs either VALUE or --null"},
        {"", "{srv} set-parameter --dir {dir}/s s1 p -1", "", 0, out, ""},
        // The default directory is the workbench's.
        {"", "{srv} list", "", 0, out, ""},
        {"", "{srv} create h", "", 0, out, "created {dir}/home/.local/share/nuvra/servers/h.db"},
    });
}

// Servers a killed start was building are litter, not servers; one a living
// process builds is not a server yet either, and stays.
TEST_F(CommandLine, ServersBeingBuiltAreNotListedAndTheDeadOnesAreRemoved) {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const auto servers = dir.path() / "s";
    const std::string dead = "demo.building-" + std::to_string(child) + ".db";
    const std::string alive = "demo.building-" + std::to_string(getpid()) + ".db";
    run_all({{"", "{srv} create s1 --dir {dir}/s", "", 0, false, "created {dir}/s/s1.db"}});
    for (const std::string& name : {dead, dead + "-wal", dead + "-shm", alive})
        std::ofstream(servers / name) << "half";

    const ProgramRun run = run_program(expand("{srv} list --dir {dir}/s"), "", dir.path());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "s1\n");
    for (const std::string& name : {dead, dead + "-wal", dead + "-shm"})
        EXPECT_FALSE(std::filesystem::exists(servers / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(servers / alive));
    run_all({{"", "{srv} create x.building-5 --dir {dir}/s", "", 1, true,
              "nuvra-server: invalid server name 'x.building-5': names ending in "
              ".building-NUMBER are kept for servers being built"}});
}

TEST_F(CommandLine, Workbench) {
    const bool err = true, out = false;
    run_all({
        {"", "{wb} --version", "", 0, out, "nuvra-workbench " + version},
        {"", "{wb} -V", "", 0, out, "nuvra-workbench " + version},
        {"", "{wb} --help", "", 0, out,
         "usage: nuvra-workbench [--headless | --screenshot FILE] [--dir DIR] [--client-version "
         "V]"},
        // -h is ours, not Qt's: without a display it prints the usage all the same.
        {"-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", "{wb} -h", "", 0, out,
         "usage: nuvra-workbench [--headless | --screenshot FILE] [--dir DIR] [--client-version "
         "V]"},
        {"", "{wb} -v", "", 2, err, "nuvra-workbench: unknown option -v"},
        {"", "{wb} --headless stray", "", 2, err, "nuvra-workbench: unexpected argument stray"},
        {"", "{wb} --version 3.0", "", 2, err,
         "nuvra-workbench: --version takes no value; to act as another client use "
         "--client-version 3.0"},
        {"", "{wb} --headless --client-version three", "", 2, err,
         "nuvra-workbench: --client-version needs a number such as 3.1"},
        {"", "{wb} --frob", "", 2, err, "nuvra-workbench: unknown option --frob"},
        {"", "{wb} --dir", "", 2, err, "nuvra-workbench: --dir needs a value"},
        {"", "{wb} -style", "", 2, err, "nuvra-workbench: -style needs a value"},
        {"", "{wb} --headless --screenshot x.png", "", 2, err,
         "nuvra-workbench: --headless and --screenshot do not go together"},
        {"-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", "{wb} --dir {dir}/w", "", 2, err,
         "nuvra-workbench: no display to open the windows on; run it with --headless, or name a "
         "platform (-platform offscreen)"},
        {"-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:55", "{wb} --dir {dir}/w", "", 2, err,
         "nuvra-workbench: the windows cannot open: could not connect to display :55"},
        // Qt's own options reach Qt.
        {"-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR={dir}",
         "{wb} -platform offscreen -style fusion --screenshot {dir}/shot.png --dir {dir}/w", "", 0,
         out, ""},
        // --dir is made when missing.
        {"", "{wb} --headless --dir {dir}/new/sub --client-version 3", "open\nshow\n", 0, out,
         "opened Connect"},
        // A value joined with "=", as nuvra-server takes it.
        {"", "{wb} --headless --dir={dir}/joined --client-version=3", "open\n", 0, out,
         "opened Connect"},
    });
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "joined/nuvra.ini"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "shot.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "new/sub/nuvra.ini"));
}

// The headless transcript is English whatever language the desktop speaks.
TEST_F(CommandLine, TheHeadlessTranscriptIsEnglishUnderAGermanLocale) {
    const ProgramRun run =
        run_program(expand("env LANG=de_DE.UTF-8 LANGUAGE=de {wb} --headless --dir {dir}/de"),
                    "open\nclick cb_ok\n", dir.path());
    EXPECT_EQ(run.code, 0) << run.err;
    for (const char* line : {"opened Connect\n", "status Connecting...\n",
                             "message-box Nuvra Connect Error | Enter a valid username\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

}  // namespace
}  // namespace nuvra::test
