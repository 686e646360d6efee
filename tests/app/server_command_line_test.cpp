// nuvra-server's command line read as the program reads it, without running
// the program: what each line asks for, or the message that refuses it.
#include "app/server_command_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace nuvra::app {
namespace {

// The request in one line, settings only where they differ from the defaults.
std::string summary(const std::vector<std::string>& args) {
    const auto parsed = parse_server_command_line(args);
    if (!parsed) return "error: " + parsed.error();
    const ServerRequest& r = *parsed;
    const ServerRequest defaults;
    std::ostringstream out;
    switch (r.action) {
        case ServerRequest::Action::help:
            return "help";
        case ServerRequest::Action::version:
            return "version";
        case ServerRequest::Action::none:
            return "none";
        case ServerRequest::Action::run:
            break;
    }
    const auto& rows = server_commands();
    out << std::ranges::find(rows, r.command, &ServerCommandRow::command)->name;
    for (const auto& operand : r.operands) out << " [" << operand << "]";
    if (r.dir) out << " dir=" << r.dir->string();
    if (r.server.db_name != defaults.server.db_name) out << " db-name=" << r.server.db_name;
    if (r.server.block_size != defaults.server.block_size)
        out << " block-size=" << r.server.block_size;
    if (r.server.multiblock_read_count != defaults.server.multiblock_read_count)
        out << " multiblock=" << r.server.multiblock_read_count;
    if (r.server.banner != defaults.server.banner)
        for (const auto& line : r.server.banner) out << " banner=[" << line << "]";
    if (r.strength != defaults.strength) out << " strength=" << static_cast<int>(r.strength);
    if (r.osuser) out << " osuser=" << *r.osuser;
    if (r.null_value) out << " null";
    if (r.grace_days != 0) out << " grace=" << r.grace_days;
    if (r.user_id != 0) out << " id=" << r.user_id;
    return out.str();
}

struct Case {
    std::vector<std::string> args;
    std::string expected;
};

TEST(ServerCommandLine, GoodLinesSetWhatTheirOptionsSay) {
    const Case cases[] = {
        {{}, "none"},
        {{"--help"}, "help"},
        {{"list", "-h"}, "help"},
        {{"-V"}, "version"},
        {{"--version", "--help"}, "help"},
        {{"list"}, "list"},
        {{"--dir=/srv", "list"}, "list dir=/srv"},
        {{"list", "--dir", "/a", "--dir", "/b"}, "list dir=/b"},
        {{"create", "s1", "--db-name", "PROD", "--block-size=4096", "--multiblock", "16"},
         "create [s1] db-name=PROD block-size=4096 multiblock=16"},
        {{"create", "s1", "--banner", "Oracle7 Server", "--banner=PL/SQL 2.3"},
         "create [s1] banner=[Oracle7 Server] banner=[PL/SQL 2.3]"},
        // The edge of a positive number.
        {{"create", "s1", "--block-size", "1"}, "create [s1] block-size=1"},
        {{"add-account", "s1", "TUNER", "--strength", "minimum"},
         "add-account [s1] [TUNER] strength=2"},
        {{"set-password", "s1", "TUNER", "--strength=moderate"},
         "set-password [s1] [TUNER] strength=1"},
        {{"set-password", "s1", "TUNER", "--strength=interactive"}, "set-password [s1] [TUNER]"},
        {{"expire-password", "s1", "SCOTT", "--grace", "0"}, "expire-password [s1] [SCOTT]"},
        {{"expire-password", "s1", "SCOTT", "--grace", "7"},
         "expire-password [s1] [SCOTT] grace=7"},
        {{"register-user", "s1", "SCOTT", "12", "--osuser", "scott%"},
         "register-user [s1] [SCOTT] [12] osuser=scott% id=12"},
        {{"set-parameter", "s1", "p", "-1"}, "set-parameter [s1] [p] [-1]"},
        {{"set-parameter", "s1", "p", "--null"}, "set-parameter [s1] [p] null"},
        {{"grant-role", "s1", "SCOTT", "NUVRA_USER"}, "grant-role [s1] [SCOTT] [NUVRA_USER]"},
        {{"sql", "--", "s1", "-scott"}, "sql [s1] [-scott]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(summary(c.args), c.expected) << ::testing::PrintToString(c.args);
}

TEST(ServerCommandLine, EachWrongLineIsNamed) {
    const std::string create_usage =
        "usage: nuvra-server create SERVER [--db-name NAME] [--block-size N] [--multiblock N] "
        "[--banner LINE]...";
    const Case cases[] = {
        // Unknown options and commands.
        {{"-v"}, "error: unknown option -v"},
        {{"create", "s1", "--bogus"}, "error: unknown option --bogus"},
        {{"frobnicate", "x"}, "error: unknown command 'frobnicate'"},
        // Missing and unwanted arguments.
        {{"create", "s1", "--dir"}, "error: --dir needs a value"},
        {{"expire-password", "s1", "A", "--grace"}, "error: --grace needs a value"},
        {{"list", "--null=1"}, "error: --null takes no value"},
        {{"create"}, "error: " + create_usage},
        {{"create", "a", "b"}, "error: " + create_usage},
        {{"list", "x"}, "error: usage: nuvra-server list"},
        {{"set-parameter", "s1", "p"}, "error: set-parameter needs either VALUE or --null"},
        {{"set-parameter", "s1", "p", "v", "--null"},
         "error: set-parameter needs either VALUE or --null"},
        // An option the command does not take.
        {{"show", "s1", "--strength", "minimum"},
         "error: show takes no --strength\nusage: nuvra-server show SERVER"},
        // Bad values, at their edge.
        {{"create", "s1", "--block-size", "0"}, "error: --block-size: not a positive number: 0"},
        {{"create", "s1", "--multiblock", "8x"}, "error: --multiblock: not a positive number: 8x"},
        {{"create", "s1", "--block-size", ""}, "error: --block-size: not a positive number: "},
        {{"add-account", "s1", "X", "--strength", "weak"}, "error: unknown strength weak"},
        {{"expire-password", "s1", "A", "--grace=-1"}, "error: --grace: not a number of days: -1"},
        {{"register-user", "s1", "SCOTT", "twelve"}, "error: not a number: twelve"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(summary(c.args), c.expected) << ::testing::PrintToString(c.args);
}

TEST(ServerCommandLine, UsageShowsEveryOptionAndCommandOfTheTables) {
    const std::string usage = server_usage("/home/u/.local/share/nuvra/servers");
    EXPECT_TRUE(
        usage.starts_with("Usage: nuvra-server [--dir DIR] COMMAND [SERVER] [ARGUMENTS]\n"));
    EXPECT_NE(usage.find("(default: the workbench's servers directory, "
                         "/home/u/.local/share/nuvra/servers)"),
              std::string::npos);
    for (const ServerOption& option : server_options()) {
        std::string line = std::string(option.name);
        if (!option.argument.empty()) line += " " + std::string(option.argument);
        EXPECT_NE(usage.find(line + "\n      " + std::string(option.help) + "\n"),
                  std::string::npos)
            << line;
    }
    EXPECT_NE(usage.find("\n  -h, --help\n"), std::string::npos);
    for (const ServerCommandRow& row : server_commands())
        EXPECT_NE(usage.find("\n  " + server_synopsis(row) + "\n"), std::string::npos) << row.name;
    EXPECT_EQ(
        server_synopsis(server_commands().front()),
        "create SERVER " +
            std::string("[--db-name NAME] [--block-size N] [--multiblock N] [--banner LINE]..."));
    // An option that stands for an operand is not offered again.
    const auto& rows = server_commands();
    EXPECT_EQ(server_synopsis(*std::ranges::find(rows, ServerCommand::set_parameter,
                                                 &ServerCommandRow::command)),
              "set-parameter SERVER NAME VALUE|--null");
}

}  // namespace
}  // namespace nuvra::app
