#include "host/secret_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "runtime/file_descriptor.hpp"
#include "runtime/private_place.hpp"

namespace nuvra::host {
namespace {

// Through a descriptor, so the file checked is the file changed. Only this
// user's own file is here: where another user owns it, or the link to it,
// private_file_problem has said so.
std::optional<std::string> guard(const std::string& path) {
    runtime::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
        return std::nullopt;
    const unsigned mode = st.st_mode & 07777;
    if ((mode & 077) == 0) return std::nullopt;
    // Others lose every bit; the owner keeps what the owner had, so a file
    // made read-only stays read-only.
    const unsigned tight = mode & 07700;
    const std::string loose =
        path + " could be read by other users (mode " + runtime::mode_text(mode) + ")";
    if (::fchmod(fd.get(), tight) == 0)
        return loose + "; it is now readable by its owner only (" + runtime::mode_text(tight) +
               ").";
    return loose + " and cannot be made private: make it " + runtime::mode_text(tight) + ".";
}

void look_at(const std::string& path, std::vector<std::string>& notices) {
    if (auto problem = runtime::private_file_problem(path); !problem.empty()) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) notices.push_back(problem + ".");
        return;
    }
    if (auto notice = guard(path)) notices.push_back(*notice);
}

}  // namespace

std::vector<std::string> guard_secret_files(const std::filesystem::path& dir,
                                            const std::string& ini, bool ini_holds_passwords) {
    std::vector<std::string> notices;
    if (auto problem = runtime::private_directory_problem(dir); !problem.empty()) {
        notices.push_back(problem + ".");
        return notices;
    }
    look_at((dir / "nuvra.key").string(), notices);
    if (ini_holds_passwords) look_at(ini, notices);
    return notices;
}

}  // namespace nuvra::host
