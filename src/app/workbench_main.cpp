// The workbench program: its windows, or headless: a script on standard
// input drives the library's windows and what a person would see is printed.
#include <array>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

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
    "  --version      print the program's name and version\n"
    "  --help         this text\n";

// Qt's own options that take a value; Qt reads them (and its other
// single-dash options) from the command line itself.
constexpr std::array qt_options_with_value = {
    "-platform",    "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
    "-qwindowicon", "-qwindowtitle",       "-session",       "-style",  "-stylesheet",
    "-display",     "-geometry",           "-title",         "-name",   "-visual"};

struct Options {
    bool headless = false;
    std::string screenshot;  // PNG file to write instead of running
    std::string dir;         // empty: the per-user directories
    double client_version = nuvra::kVersionNumber;
    std::string ini = "nuvra.ini";
    bool platform_given = false;  // -platform names where the windows go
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

// A Qt option: how many arguments it takes up (0 when it is none).
int qt_option(std::string_view arg, bool has_next) {
    if (arg.size() < 2 || arg[0] != '-' || arg[1] == '-') return 0;
    for (std::string_view name : qt_options_with_value) {
        if (arg == name) return has_next ? 2 : -1;
        if (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=') return 1;
    }
    return 1;  // a flag such as -reverse; Qt ignores what it does not know
}

// The options, or the exit code when the program must stop.
std::variant<Options, int> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_next = i + 1 < argc;
        if (const int taken = qt_option(arg, has_next)) {
            if (taken < 0) return usage_error(std::string(arg) + " needs a value");
            options.platform_given |= arg.starts_with("-platform") &&
                                      (arg == "-platform" || arg.starts_with("-platform="));
            i += taken - 1;
            continue;
        }
        const bool takes_value =
            arg == "--dir" || arg == "--client-version" || arg == "--ini" || arg == "--screenshot";
        if (takes_value && !has_next) return usage_error(std::string(arg) + " needs a value");
        if (arg == "--help") {
            std::cout << usage;
            return 0;
        } else if (arg == "--version") {
            if (has_next && parse_version(argv[i + 1]))
                return usage_error(
                    "--version takes no value; to act as another client use "
                    "--client-version " +
                    std::string(argv[i + 1]));
            std::cout << "nuvra-workbench " << nuvra::kVersion << '\n';
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--screenshot") {
            options.screenshot = argv[++i];
        } else if (arg == "--dir") {
            options.dir = argv[++i];
        } else if (arg == "--client-version") {
            const auto version = parse_version(argv[++i]);
            if (!version) return usage_error("--client-version needs a number such as 3.1");
            options.client_version = *version;
        } else if (arg == "--ini") {
            options.ini = argv[++i];
            if (options.ini.empty() || options.ini.find('/') != std::string::npos)
                return usage_error("--ini needs a file name without a directory");
        } else {
            return usage_error("unknown option " + std::string(arg));
        }
    }
    if (options.headless && !options.screenshot.empty())
        return usage_error("--headless and --screenshot do not go together");
    return options;
}

int run_windows(int argc, char** argv, const Options& options, const nuvra::app::QtLaunch& launch) {
#ifndef NUVRA_WITH_QT
    (void)argc, (void)argv, (void)options, (void)launch;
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
    return (*front_end)(argc, argv, launch);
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
        return run_windows(argc, argv, options, {dirs, startup_options, options.screenshot});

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
