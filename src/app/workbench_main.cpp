// The workbench program: its windows, or headless: a script on standard
// input drives the library's windows and what a person would see is printed.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/command_line.hpp"
#include "app/qt_module.hpp"
#include "host/startup.hpp"
#include "nuvra_version.hpp"
#include "runtime/workbench_dirs.hpp"
#include "session/globals.hpp"
#include "ui/headless/headless_workbench.hpp"

namespace {

constexpr std::string_view usage =
    "usage: nuvra-workbench [--headless | --screenshot FILE] [--dir DIR] [--client-version V]\n"
    "                       [--ini NAME] [Qt options such as -style S, -platform P, -display D]\n"
    "  (no option)    open the workbench's windows\n"
    "  --headless     run the script on standard input and print what a person would see\n"
    "  --screenshot FILE  write a PNG of the Connect window as it opens\n"
    "  --dir DIR      keep everything in DIR: INI file, key file, help file, local servers in\n"
    "                 DIR/servers (made when missing). Default: ~/.nuvra when it exists, else\n"
    "                 settings in $XDG_CONFIG_HOME/nuvra and servers and help in\n"
    "                 $XDG_DATA_HOME/nuvra (~/.config/nuvra and ~/.local/share/nuvra)\n"
    "  --client-version V  act as client version V (default: this program's version)\n"
    "  --ini NAME     the INI file's name (default nuvra.ini)\n"
    "  -V, --version  print the program's name and version\n"
    "  -h, --help     this text\n"
    "An option's value may follow it or be joined to it: --dir DIR or --dir=DIR.\n";

constexpr std::array kOptions = {
    nuvra::app::kHelpOption,
    nuvra::app::kVersionOption,
    nuvra::app::OptionSpec{"--headless"},
    nuvra::app::OptionSpec{"--screenshot", true},
    nuvra::app::OptionSpec{"--dir", true},
    nuvra::app::OptionSpec{"--client-version", true},
    nuvra::app::OptionSpec{"--ini", true},
};

// Qt's own options; Qt is given these and nothing else.
constexpr std::array<std::string_view, 15> kQtOptionsWithValue = {
    "-platform",    "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
    "-qwindowicon", "-qwindowtitle",       "-session",       "-style",  "-stylesheet",
    "-display",     "-geometry",           "-title",         "-name",   "-visual"};
constexpr std::array<std::string_view, 6> kQtFlags = {"-reverse", "-nograb",      "-dograb",
                                                      "-sync",    "-widgetcount", "-testability"};

struct Options {
    bool headless = false;
    std::string screenshot;  // PNG file to write instead of running
    std::string dir;         // empty: the per-user directories
    double client_version = nuvra::kVersionNumber;
    std::string ini = "nuvra.ini";
    std::vector<std::string> qt_arguments;  // Qt's options, for Qt alone
    bool platform_given = false;            // -platform names where the windows go
};

std::optional<double> parse_version(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

int usage_error(std::string_view message) {
    std::cerr << "nuvra-workbench: " << message << "\n" << usage;
    return 2;
}

// The options, or the exit code when the program must stop.
std::variant<Options, int> parse(int argc, char** argv) {
    const auto parsed =
        nuvra::app::parse_command_line(std::vector<std::string>(argv + 1, argv + argc), kOptions,
                                       {.with_value = kQtOptionsWithValue, .flags = kQtFlags});
    if (!parsed) return usage_error(parsed.error());
    const nuvra::app::CommandLine& line = *parsed;
    if (!line.words.empty()) {
        const std::string& word = line.words.front();
        if (line.has("--version") && parse_version(word))
            return usage_error(
                "--version takes no value; to act as another client use --client-version " + word);
        return usage_error("unexpected argument " + word);
    }
    if (line.has("--help")) {
        std::cout << usage;
        return 0;
    }
    if (line.has("--version")) {
        std::cout << "nuvra-workbench " << nuvra::kVersion << '\n';
        return 0;
    }
    Options options;
    options.headless = line.has("--headless");
    options.screenshot = line.last("--screenshot").value_or("");
    options.dir = line.last("--dir").value_or("");
    if (const auto text = line.last("--client-version")) {
        const auto version = parse_version(*text);
        if (!version) return usage_error("--client-version needs a number such as 3.1");
        options.client_version = *version;
    }
    if (const auto ini = line.last("--ini")) {
        options.ini = *ini;
        if (options.ini.empty() || options.ini.find('/') != std::string::npos)
            return usage_error("--ini needs a file name without a directory");
    }
    if (line.has("--screenshot") && options.screenshot.empty())
        return usage_error("--screenshot needs a file name");
    if (line.has("--dir") && options.dir.empty()) return usage_error("--dir needs a directory");
    if (options.headless && !options.screenshot.empty())
        return usage_error("--headless and --screenshot do not go together");
    options.qt_arguments = line.passed_on;
    options.platform_given = std::ranges::find(line.passed_on, "-platform") != line.passed_on.end();
    return options;
}

int run_windows(const char* program, const Options& options, const nuvra::app::QtLaunch& launch) {
#ifndef NUVRA_WITH_QT
    (void)program, (void)options, (void)launch;
    return usage_error("this build has no windows (Qt 6 was not found); run it with --headless");
#else
    if (options.screenshot.empty() && !options.platform_given && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::cerr << "nuvra-workbench: no display to open the windows on; run it with "
                     "--headless, or name a platform (-platform offscreen)\n";
        return 2;
    }
    const auto front_end = nuvra::app::load_qt_front_end();
    if (!front_end) {
        std::cerr << "nuvra-workbench: the windows cannot be loaded (" << front_end.error()
                  << "); run it with --headless\n";
        return 1;
    }
    // Qt sees its own options only: ours were read, and a value of ours that
    // looks like one of Qt's is not Qt's.
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), options.qt_arguments.begin(), options.qt_arguments.end());
    std::vector<char*> qt_argv;
    for (std::string& argument : arguments) qt_argv.push_back(argument.data());
    qt_argv.push_back(nullptr);
    int qt_argc = static_cast<int>(arguments.size());
    return (*front_end)(qt_argc, qt_argv.data(), launch);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = parse(argc, argv);
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    const Options& options = std::get<Options>(parsed);

    const auto dirs = options.dir.empty() ? nuvra::runtime::user_directories()
                                          : nuvra::runtime::single_directory(options.dir);
    if (const auto made = nuvra::runtime::make_directories(dirs); !made) {
        std::cerr << "nuvra-workbench: " << made.error() << '\n';
        return 1;
    }
    const nuvra::host::StartupOptions startup_options{.ini_file = options.ini,
                                                      .client_version = options.client_version};
    if (!options.headless)
        return run_windows(argv[0], options, {dirs, startup_options, options.screenshot});

    nuvra::session::Globals g;
    const auto started = nuvra::host::startup(g, dirs, startup_options);
    if (!started) {
        std::cerr << "nuvra-workbench: " << started.error() << '\n';
        return 1;
    }
    if (!started->servers_problem.empty())
        std::cerr << "nuvra-workbench: " << started->servers_problem << '\n';
    if (!started->demo_problem.empty())
        std::cerr << "nuvra-workbench: no demo server: " << started->demo_problem << '\n';
    for (const auto& notice : started->notices) std::cerr << "nuvra-workbench: " << notice << '\n';

    nuvra::ui::headless::HeadlessWorkbench workbench(g, std::cout, {.help_directory = dirs.data});
    return workbench.run(std::cin, std::cerr);
}
