#include "host/secret_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "runtime/file_descriptor.hpp"

namespace nuvra::host {
namespace {

std::string octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

// Through a descriptor, so the file checked is the file changed.
std::optional<std::string> guard(const std::string& path) {
    runtime::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const unsigned mode = st.st_mode & 07777;
    if ((mode & 077) == 0) return std::nullopt;
    const std::string loose = path + " could be read by other users (mode " + octal(mode) + ")";
    if (st.st_uid == ::geteuid() && ::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0)
        return loose + "; it is now readable by its owner only (0600).";
    return loose + " and belongs to another user: ask its owner to make it 0600.";
}

}  // namespace

std::vector<std::string> guard_secret_files(const std::filesystem::path& dir,
                                            const std::string& ini, bool ini_holds_passwords) {
    std::vector<std::string> notices;
    if (auto notice = guard((dir / "nuvra.key").string())) notices.push_back(*notice);
    if (ini_holds_passwords)
        if (auto notice = guard(ini)) notices.push_back(*notice);
    return notices;
}

}  // namespace nuvra::host
