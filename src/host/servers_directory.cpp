#include "host/servers_directory.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/workbench_dirs.hpp"

namespace nuvra::host {

namespace fs = std::filesystem;

std::string prepare_servers_directory(const fs::path& dir) {
    const std::string named = "the servers directory " + dir.string();
    const std::string consequence = "; no local server can be made or used";
    if (const auto ec = runtime::make_private_directory(dir)) {
        std::error_code look;
        if (fs::exists(dir, look)) return named + " is a file, not a directory" + consequence;
        return named + " cannot be made: " + ec.message() + consequence;
    }
    // A server is a file written with its journal beside it.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        const std::string reason = std::strerror(errno);
        return named + " cannot be written (" + reason + ")" + consequence;
    }
    return {};
}

}  // namespace nuvra::host
