#pragma once
// Start-up of the workbench in a directory: the host globals, the remembered
// instances, the help file, and on the very first start a demo server.
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "db/local/password_hash.hpp"
#include "host/help_copy.hpp"
#include "host/keyring.hpp"
#include "nuvra_version.hpp"
#include "runtime/workbench_dirs.hpp"
#include "session/globals.hpp"

namespace nuvra::host {

struct StartupOptions {
    std::string ini_file = "nuvra.ini";
    double client_version = kVersionNumber;
    double base_version = 3.0;  // of the objects installed on the demo server
    db::HashStrength hash_strength = db::HashStrength::interactive;  // demo accounts
    // The help installed with the program; empty: the built-in text.
    std::filesystem::path installed_help = installed_help_file();
    // The desktop keyring, unless the INI file's [Settings] keyring=off or
    // NUVRA_KEYRING=off switches it off.
    KeyringSettings keyring = {};
};

struct StartupReport {
    bool demo_created = false;
    std::string demo_problem;  // why the demo server could not be made; start-up goes on
    // Why no local server can be kept (the demo is then not tried); start-up goes on.
    std::string servers_problem;
    std::vector<std::string> notices;  // what a person should know, shown once
};

// Fills the globals from the directories. Fails (with a reason) only when the
// settings directory or the INI file cannot be used at all, or the INI file
// named is the key file or a local server's; a servers directory that cannot
// be used is reported and the workbench goes on.
std::expected<StartupReport, std::string> startup(session::Globals& g,
                                                  const runtime::WorkbenchDirs& dirs,
                                                  const StartupOptions& options = {});
// Everything in one directory.
std::expected<StartupReport, std::string> startup(session::Globals& g,
                                                  const std::filesystem::path& dir,
                                                  const StartupOptions& options = {});

}  // namespace nuvra::host
