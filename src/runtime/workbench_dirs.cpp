#include "runtime/workbench_dirs.hpp"

#include <cstdlib>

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

std::expected<void, std::string> make_directory(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return {};
    if (fs::create_directories(dir, ec))
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (!fs::is_directory(dir, ec))
        return std::unexpected("the directory " + dir.string() + " cannot be made" +
                               (ec ? ": " + ec.message() : ""));
    return {};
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

std::expected<void, std::string> make_directories(const WorkbenchDirs& dirs) {
    if (auto made = make_directory(dirs.config); !made) return made;
    // Without these the workbench still runs (Oracle logons need neither);
    // start-up tells the person what is wrong with them.
    for (const auto& dir : {dirs.data, dirs.servers}) (void)make_directory(dir);
    return {};
}

}  // namespace nuvra::runtime
