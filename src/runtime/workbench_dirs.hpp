#pragma once
// Where the workbench keeps its files: settings, data, local servers. Both
// programs resolve them here so that they agree.
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace nuvra::runtime {

struct WorkbenchDirs {
    std::filesystem::path config;   // the INI file and the key file
    std::filesystem::path data;     // the help file
    std::filesystem::path servers;  // one file per local server
};

// Everything in one directory (--dir, and an existing ~/.nuvra).
WorkbenchDirs single_directory(const std::filesystem::path& dir);

using Environment = std::function<const char*(const char*)>;

// ~/.nuvra when it is there (the workbench's older home), otherwise the XDG
// base directories: $XDG_CONFIG_HOME/nuvra and $XDG_DATA_HOME/nuvra.
WorkbenchDirs user_directories(const Environment& env = [](const char* name) {
    return std::getenv(name);
});

// Makes the directories that are missing; a directory made here is readable
// by its owner only, since it holds remembered logons and keys. Fails only
// when the settings directory cannot be made: the data and servers
// directories are made where they can be.
std::expected<void, std::string> make_directories(const WorkbenchDirs& dirs);

// Makes dir and each missing directory above it 0700, whatever the umask
// says; a directory that is there is left as it is. Empty when dir is a
// directory afterwards, else why not.
std::error_code make_private_directory(const std::filesystem::path& dir);

}  // namespace nuvra::runtime
