#include "host/key_file.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/file_descriptor.hpp"
#include "runtime/private_place.hpp"

namespace nuvra::host {
namespace {

std::string why(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// Writes a new key beside the target and links it into place, so the file
// appears whole or not at all, and a key another process made first wins.
std::expected<void, std::string> create_key(const std::filesystem::path& path) {
    if (sodium_init() < 0) return std::unexpected("libsodium cannot be initialised");
    FileKey key;
    randombytes_buf(key.data(), key.size());
    std::string temp = path.string() + ".XXXXXX";
    // A fresh name (O_EXCL): never a file or link someone put there.
    const int raw = ::mkostemp(temp.data(), O_CLOEXEC);
    if (raw < 0) return std::unexpected(why("Cannot create", path));
    runtime::FileDescriptor fd(raw);
    ::fchmod(fd.get(), S_IRUSR | S_IWUSR);
    const bool written =
        ::write(fd.get(), key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
        ::fsync(fd.get()) == 0;
    sodium_memzero(key.data(), key.size());
    if (!written) {
        auto error = why("Cannot write", path);
        ::unlink(temp.c_str());
        return std::unexpected(error);
    }
    const int linked = ::link(temp.c_str(), path.c_str());
    const int link_errno = errno;
    ::unlink(temp.c_str());
    if (linked != 0 && link_errno != EEXIST) {
        errno = link_errno;
        return std::unexpected(why("Cannot create", path));
    }
    return {};
}

}  // namespace

std::expected<FileKey, std::string> load_key(const std::filesystem::path& path) {
    runtime::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) return std::unexpected(why("Cannot open", path));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != static_cast<off_t>(FileKey{}.size()))
        return std::unexpected("The key file " + path.string() + " is not a key file");
    // Another user's key would let that user read every password put under it.
    if (st.st_uid != ::geteuid())
        return std::unexpected("The key file " + path.string() + " belongs to another user (uid " +
                               std::to_string(st.st_uid) + "): remove it (rm " + path.string() +
                               ")");
    FileKey key;
    if (::read(fd.get(), key.data(), key.size()) != static_cast<ssize_t>(key.size()))
        return std::unexpected(why("Cannot read", path));
    return key;
}

std::expected<FileKey, std::string> load_or_create_key(const std::filesystem::path& path) {
    // Nothing is encrypted under a key others could read or swap.
    if (auto problem = runtime::private_file_problem(path); !problem.empty())
        return std::unexpected(problem);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (auto created = create_key(path); !created) return std::unexpected(created.error());
    }
    return load_key(path);
}

}  // namespace nuvra::host
