#include "runtime/private_place.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace nuvra::runtime {
namespace {

namespace fs = std::filesystem;

bool trusted_owner(uid_t uid) { return uid == ::geteuid() || uid == 0; }

std::string not_kept(const std::string& what, const std::string& fix) {
    return what + ": remembered passwords are not kept there; " + fix;
}

// The directory itself must be this user's; the ones above it may be root's,
// and a sticky one (as /tmp) may be open to all, since nobody can then
// rename what another user keeps in it.
std::string directory_problem(const fs::path& dir, bool leaf) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return {};  // judged when it is made
    const unsigned mode = st.st_mode & 07777;
    const bool others_write = (mode & 022) != 0;
    if (leaf ? st.st_uid != ::geteuid() : !trusted_owner(st.st_uid))
        return not_kept("The directory " + dir.string() + " belongs to another user (uid " +
                            std::to_string(st.st_uid) + ")",
                        "use a directory of your own (--dir)");
    if (others_write && (leaf || (mode & S_ISVTX) == 0))
        return not_kept(
            "The directory " + dir.string() + " can be changed by other users (mode " +
                mode_text(mode) + ")",
            "make it private (chmod go-w " + dir.string() + ") or use another directory");
    return {};
}

}  // namespace

std::string mode_text(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777);
    return text;
}

std::string private_directory_problem(const fs::path& dir) {
    std::error_code ec;
    const fs::path given = fs::absolute(dir, ec);
    if (ec) return {};
    // A link to the directory is followed only when its owner may be trusted.
    struct stat link {};
    if (::lstat(given.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && !trusted_owner(link.st_uid))
        return not_kept("The directory " + given.string() +
                            " is a link that belongs to another user (uid " +
                            std::to_string(link.st_uid) + ")",
                        "remove the link or use a directory of your own (--dir)");
    const fs::path real = fs::weakly_canonical(given, ec);
    if (ec) return {};
    bool leaf = true;
    for (fs::path d = real;; d = d.parent_path()) {
        if (auto problem = directory_problem(d, leaf); !problem.empty()) return problem;
        leaf = false;
        if (d == d.root_path() || d.parent_path() == d) break;
    }
    return {};
}

std::string private_file_problem(const fs::path& file) {
    std::error_code ec;
    const fs::path given = fs::absolute(file, ec);
    if (ec) return {};
    struct stat st {};
    if (::lstat(given.c_str(), &st) != 0) return private_directory_problem(given.parent_path());
    if (S_ISLNK(st.st_mode) && !trusted_owner(st.st_uid))
        return not_kept(given.string() + " is a link that belongs to another user (uid " +
                            std::to_string(st.st_uid) + ")",
                        "remove the link (rm " + given.string() + ")");
    const fs::path real = S_ISLNK(st.st_mode) ? fs::weakly_canonical(given, ec) : given;
    if (ec) return {};
    if (S_ISLNK(st.st_mode) && ::stat(real.c_str(), &st) != 0)
        return private_directory_problem(real.parent_path());
    if (st.st_uid != ::geteuid())
        return not_kept(
            real.string() + " belongs to another user (uid " + std::to_string(st.st_uid) + ")",
            "remove it or use a directory of your own (--dir)");
    return private_directory_problem(real.parent_path());
}

}  // namespace nuvra::runtime
