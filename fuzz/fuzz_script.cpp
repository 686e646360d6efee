// The headless front end's script parser, and whole scripts run against a
// workbench with a demo server. Input: a script. Properties: a word list
// written back with quotes reads the same; no run prints the remembered
// password unless the script itself holds it.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "host/startup.hpp"
#include "ui/headless/headless_workbench.hpp"
#include "ui/headless/script_line.hpp"

namespace {

namespace fs = std::filesystem;
namespace headless = nuvra::ui::headless;

constexpr std::string_view kSecret = "Zq9-remembered";  // SCOTT's password, remembered
fs::path dir;
nuvra::session::Globals started;  // the globals as start-up leaves them

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_script: %s\n", what.c_str());
    std::abort();
}

std::string quote(const std::string& word) {
    std::string out = "\"";
    for (const char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

void check_line(std::string_view line) {
    const auto split = headless::split_command(line);
    if (split.rest.size() > line.size() ||
        line.substr(line.size() - split.rest.size()) != split.rest)
        fail("the rest of a line is not its end");
    (void)headless::one_text(split.rest);
    const auto parsed = headless::words(split.rest);
    if (!parsed) return;
    std::string again;
    for (const auto& word : *parsed) again += quote(word) + " ";
    const auto reparsed = headless::words(again);
    if (!reparsed || *reparsed != *parsed) fail("quoted words read differently");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char temp[] = "/tmp/nuvra-fuzz-script-XXXXXX";
    if (!::mkdtemp(temp)) fail("no temporary directory");
    dir = temp;
    std::atexit([] { fs::remove_all(dir); });
    std::ofstream(dir / "nuvra.ini") << "[Demo]\nuser_password=" << kSecret << "\n";
    nuvra::host::StartupOptions options;
    options.hash_strength = nuvra::db::HashStrength::minimum;
    options.keyring.on = false;  // never the keyring of whoever runs it
    const auto report = nuvra::host::startup(started, dir, options);
    if (!report || !report->demo_created) fail("no demo server");
    started.remembered.remember(1, "SCOTT", std::string(kSecret));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) check_line(line);

    nuvra::session::Globals g = started;
    std::ostringstream out, err;
    {
        headless::HeadlessWorkbench workbench(g, out);
        std::istringstream in(script);
        workbench.run(in, err);
    }
    const bool given = script.find(kSecret) != std::string::npos;
    if (!given && (out.str().find(kSecret) != std::string::npos ||
                   err.str().find(kSecret) != std::string::npos))
        fail("a run printed the remembered password");
    return 0;
}
