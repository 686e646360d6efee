// The one command-line reader, as each program configures it: arguments ->
// words, options, what goes on to Qt, or the reason the line is wrong.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.hpp"

namespace nuvra::app {
namespace {

using nuvra::app::OptionSpec;

constexpr std::array kWorkbench = {kHelpOption, kVersionOption, OptionSpec{"--headless"},
                                   OptionSpec{"--dir", true}, OptionSpec{"--ini", true}};
constexpr std::array<std::string_view, 2> kQtWithValue = {"-style", "-platform"};
constexpr std::array<std::string_view, 1> kQtFlags = {"-reverse"};
constexpr std::array kServer = {kHelpOption, kVersionOption, OptionSpec{"--dir", true},
                                OptionSpec{"--null"}, OptionSpec{"--grace", true}};

// The parse written out in one line: words, then options, then Qt's, or the error.
std::string summary(const std::vector<std::string>& args, bool workbench) {
    const auto parsed = workbench ? parse_command_line(args, kWorkbench, {kQtWithValue, kQtFlags})
                                  : parse_command_line(args, kServer);
    if (!parsed) return "error: " + parsed.error();
    std::ostringstream out;
    out << "words:";
    for (const auto& w : parsed->words) out << " [" << w << "]";
    out << " options:";
    for (const auto& [name, values] : parsed->options)
        for (const auto& v : values) out << " " << name << "=[" << v << "]";
    out << " qt:";
    for (const auto& q : parsed->passed_on) out << " [" << q << "]";
    return out.str();
}

struct Case {
    bool workbench;
    std::vector<std::string> args;
    std::string expected;
};

TEST(CommandLineParse, BothProgramsReadOptionsAlike) {
    const bool wb = true, srv = false;
    const Case cases[] = {
        // -h and -V are --help and --version in both programs.
        {wb, {"-h"}, "words: options: --help=[] qt:"},
        {srv, {"-h"}, "words: options: --help=[] qt:"},
        {wb, {"-V"}, "words: options: --version=[] qt:"},
        {srv, {"list", "-V"}, "words: [list] options: --version=[] qt:"},
        {wb, {"-v"}, "error: unknown option -v"},
        {srv, {"-v"}, "error: unknown option -v"},
        // A value follows its option or is joined to it with "=".
        {wb, {"--dir", "/a"}, "words: options: --dir=[/a] qt:"},
        {wb, {"--dir=/a"}, "words: options: --dir=[/a] qt:"},
        {srv, {"--dir=/a", "list"}, "words: [list] options: --dir=[/a] qt:"},
        {srv, {"show", "s", "--dir", "/a"}, "words: [show] [s] options: --dir=[/a] qt:"},
        {wb, {"--dir=a=b"}, "words: options: --dir=[a=b] qt:"},
        {wb, {"--dir="}, "words: options: --dir=[] qt:"},
        // Its last place: a value must be there.
        {wb, {"--dir"}, "error: --dir needs a value"},
        {srv, {"list", "--grace"}, "error: --grace needs a value"},
        {wb, {"--headless=yes"}, "error: --headless takes no value"},
        {srv, {"--help=me"}, "error: --help takes no value"},
        {wb, {"--frob"}, "error: unknown option --frob"},
        {wb, {"--frob=1"}, "error: unknown option --frob"},
        // Qt's options go to Qt alone, a joined value split off, and a value
        // of ours that looks like Qt's stays ours.
        {wb, {"-style", "fusion"}, "words: options: qt: [-style] [fusion]"},
        {wb,
         {"-style=fusion", "--platform", "offscreen"},
         "words: options: qt: [-style] [fusion] [-platform] [offscreen]"},
        {wb, {"-reverse", "--headless"}, "words: options: --headless=[] qt: [-reverse]"},
        {wb, {"--dir", "-style"}, "words: options: --dir=[-style] qt:"},
        {wb, {"-style"}, "error: -style needs a value"},
        {srv, {"-style", "fusion"}, "error: unknown option -style"},
        // Words: a lone dash and negative numbers are words; "--" ends the options.
        {srv, {"set", "p", "-1"}, "words: [set] [p] [-1] options: qt:"},
        {srv, {"-"}, "words: [-] options: qt:"},
        {srv, {"sql", "--", "--dir", "-h"}, "words: [sql] [--dir] [-h] options: qt:"},
        {wb, {"3.0"}, "words: [3.0] options: qt:"},
        // An option given twice is kept twice (the last counts where one is read).
        {srv, {"--dir", "a", "--dir=b"}, "words: options: --dir=[a] --dir=[b] qt:"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += " " + a;
        SCOPED_TRACE((c.workbench ? "nuvra-workbench" : "nuvra-server") + line);
        EXPECT_EQ(summary(c.args, c.workbench), c.expected);
    }
}

}  // namespace
}  // namespace nuvra::app
