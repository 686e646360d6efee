#include "runtime/workbench_dirs.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace nuvra::runtime {
namespace {

namespace fs = std::filesystem;

// The XDG variable when it holds an absolute path (the standard ignores
// relative ones), otherwise HOME joined with the fallback.
fs::path base(const Environment& env, const char* variable, const fs::path& home,
              const char* fallback) {
    const char* value = env(variable);
    if (value && fs::path(value).is_absolute()) return value;
    return home / fallback;
}

}  // namespace

WorkbenchDirs single_directory(const fs::path& dir) { return {dir, dir, dir / "servers"}; }

WorkbenchDirs user_directories(const Environment& env) {
    const char* home_value = env("HOME");
    if (!home_value || !*home_value) return single_directory(".");
    const fs::path home = home_value;
    std::error_code ec;
    if (fs::is_directory(home / ".nuvra", ec)) return single_directory(home / ".nuvra");
    const fs::path data = base(env, "XDG_DATA_HOME", home, ".local/share") / "nuvra";
    return {base(env, "XDG_CONFIG_HOME", home, ".config") / "nuvra", data, data / "servers"};
}

std::error_code make_private_directory(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return {};
    std::vector<fs::path> missing;
    for (fs::path d = dir; !d.empty() && !fs::exists(fs::symlink_status(d, ec));
         d = d.parent_path()) {
        missing.push_back(d);
        if (d == d.parent_path()) break;
    }
    int error = 0;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), S_IRWXU) == 0) {
            // Made here: the umask may have taken the owner's own bits away.
            ::chmod(it->c_str(), S_IRWXU);
        } else if (errno != EEXIST) {
            error = errno;
            break;
        }
    }
    if (!fs::is_directory(dir, ec)) return {error ? error : ENOTDIR, std::generic_category()};
    return {};
}

std::expected<void, std::string> make_directories(const WorkbenchDirs& dirs) {
    if (const auto ec = make_private_directory(dirs.config))
        return std::unexpected("the directory " + dirs.config.string() +
                               " cannot be made: " + ec.message());
    // Without these the workbench still runs (Oracle logons need neither);
    // start-up tells the person what is wrong with them.
    for (const auto& dir : {dirs.data, dirs.servers}) (void)make_private_directory(dir);
    return {};
}

}  // namespace nuvra::runtime
