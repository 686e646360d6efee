/*
 * Names the temporary files a profile writer makes beside the profile, and removes those left by
 * writers that are no longer running. Each name carries the writer's pid, so
 * RemoveProfileLeftovers can check it and spare the files of live processes and of its own
 * process.
 */
#include "runtime/profile_leftovers.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>

namespace nuvra::runtime {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTempMark = ".new-";

// The writer's pid of a temporary file name of file's, or 0 for any other name.
pid_t writer_of(std::string_view name, std::string_view file_name) {
    if (!name.starts_with(file_name) || !name.substr(file_name.size()).starts_with(kTempMark))
        return 0;
    const std::string_view rest = name.substr(file_name.size() + kTempMark.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    const std::string_view random(end, static_cast<std::size_t>(rest.data() + rest.size() - end));
    // The rest must be a pid and the seven-character "-XXXXXX" that mkstemp fills: for "app.ini",
    // "app.ini.new-42-a1B2c3" gives 42, while "app.ini.new-42" gives 0.
    if (error != std::errc() || pid <= 0 || random.size() != 7 || random.front() != '-') return 0;
    return pid;
}

// Signal 0 only probes. EPERM means the process exists under another user, so only ESRCH counts as
// gone.
bool is_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string ProfileTempTemplate(const std::string& file) {
    return file + std::string(kTempMark) + std::to_string(::getpid()) + "-XXXXXX";
}

void RemoveProfileLeftovers(const std::string& file) {
    const fs::path path(file);
    // A bare file name lies in the current directory.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string file_name = path.filename().string();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const pid_t writer = writer_of(entry.path().filename().string(), file_name);
        if (writer != 0 && writer != ::getpid() && is_gone(writer)) fs::remove(entry.path(), ec);
    }
    const fs::path old_lock = file + ".lock";
    if (fs::is_regular_file(old_lock, ec) && fs::file_size(old_lock, ec) == 0)
        fs::remove(old_lock, ec);
}

}  // namespace nuvra::runtime
