// The workbench program: its windows, or headless: a script on standard
// input drives the library's windows and what a person would see is printed.
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "host/startup.hpp"
#include "session/globals.hpp"
#include "ui/headless/headless_workbench.hpp"
#ifdef NUVRA_WITH_QT
#include "ui/qt/run_workbench.hpp"
#endif

namespace {

constexpr std::string_view usage =
    "usage: nuvra-workbench [--headless | --screenshot FILE] [--dir DIR] [--version V] [--ini "
    "NAME]\n"
    "  (no option)    open the workbench's windows\n"
    "  --headless     run the script on standard input and print what a person would see\n"
    "  --screenshot FILE  write a PNG of the Connect window as it opens\n"
    "  --dir DIR      the workbench directory: INI file, help file, local servers in DIR/servers\n"
    "                 (default: ~/.nuvra, made when missing)\n"
    "  --version V    the client's version number (default 3.1)\n"
    "  --ini NAME     the INI file's name in DIR (default nuvra.ini)\n"
    "  --help         this text\n";

struct Options {
    bool headless = false;
    std::string screenshot;  // PNG file to write instead of running
    std::string dir;         // empty: the per-user default
    double version = 3.1;
    std::string ini = "nuvra.ini";
};

std::optional<double> parse_version(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The options, or the exit code when the program must stop.
std::variant<Options, int> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool takes_value =
            arg == "--dir" || arg == "--version" || arg == "--ini" || arg == "--screenshot";
        if (takes_value && i + 1 >= argc) {
            std::cerr << "nuvra-workbench: " << arg << " needs a value\n" << usage;
            return 2;
        }
        if (arg == "--help") {
            std::cout << usage;
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--screenshot") {
            options.screenshot = argv[++i];
        } else if (arg == "--dir") {
            options.dir = argv[++i];
        } else if (arg == "--version") {
            const auto version = parse_version(argv[++i]);
            if (!version) {
                std::cerr << "nuvra-workbench: --version needs a number such as 3.1\n";
                return 2;
            }
            options.version = *version;
        } else if (arg == "--ini") {
            options.ini = argv[++i];
            if (options.ini.empty() || options.ini.find('/') != std::string::npos) {
                std::cerr << "nuvra-workbench: --ini needs a file name without a directory\n";
                return 2;
            }
        } else {
            std::cerr << "nuvra-workbench: unknown option " << arg << '\n' << usage;
            return 2;
        }
    }
    if (options.headless && !options.screenshot.empty()) {
        std::cerr << "nuvra-workbench: --headless and --screenshot do not go together\n" << usage;
        return 2;
    }
#ifndef NUVRA_WITH_QT
    if (!options.headless) {
        std::cerr << "nuvra-workbench: this build has no windows (Qt 6 was not found); run it with "
                     "--headless\n"
                  << usage;
        return 2;
    }
#endif
    return options;
}

// ~/.nuvra, or the current directory when there is no home.
std::string default_directory() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return ".";
    return std::string(home) + "/.nuvra";
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = parse(argc, argv);
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    Options options = std::get<Options>(parsed);

    std::error_code ec;
    if (options.dir.empty()) {
        options.dir = default_directory();
        // Only its owner may read it: it holds remembered logons and the key file.
        if (std::filesystem::create_directory(options.dir, ec))
            std::filesystem::permissions(options.dir, std::filesystem::perms::owner_all, ec);
    }
    if (!std::filesystem::is_directory(options.dir, ec)) {
        std::cerr << "nuvra-workbench: " << options.dir << " is no directory\n";
        return 2;
    }

    const nuvra::host::StartupOptions startup_options{.ini_file = options.ini,
                                                      .client_version = options.version};
#ifdef NUVRA_WITH_QT
    if (!options.screenshot.empty())
        return nuvra::ui::qt::write_logon_screenshot(argc, argv, options.dir, options.screenshot,
                                                     startup_options);
    if (!options.headless) {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
            !std::getenv("QT_QPA_PLATFORM")) {
            std::cerr << "nuvra-workbench: no display to open the windows on; run it with "
                         "--headless, or set QT_QPA_PLATFORM\n";
            return 2;
        }
        return nuvra::ui::qt::run_workbench(argc, argv, options.dir, startup_options);
    }
#endif

    nuvra::session::Globals g;
    const auto started = nuvra::host::startup(g, options.dir, startup_options);
    if (!started) {
        std::cerr << "nuvra-workbench: " << started.error() << '\n';
        return 2;
    }
    if (!started->demo_problem.empty())
        std::cerr << "nuvra-workbench: no demo server: " << started->demo_problem << '\n';
    for (const auto& notice : started->notices) std::cerr << "nuvra-workbench: " << notice << '\n';

    nuvra::ui::headless::HeadlessWorkbench workbench(g, std::cout);
    return workbench.run(std::cin, std::cerr);
}
