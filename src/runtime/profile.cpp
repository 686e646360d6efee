#include "runtime/profile.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include "runtime/file_descriptor.hpp"
#include "runtime/profile_text.hpp"

namespace nuvra::runtime {

namespace {

// The whole file; an empty text for a missing file, nullopt when it cannot be read.
std::optional<std::string> read_file(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A link is followed, so the file it names is the one replaced.
std::string target_of(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) return resolved.string();
    }
    return path;
}

// Writes bytes to a temporary file beside path and renames it over path, so a
// reader sees either the old file or the new one, never part of one.
bool replace_file(const std::string& path, const std::string& bytes) {
    struct stat old {};
    const bool existed = ::stat(path.c_str(), &old) == 0;
    const mode_t mode = existed ? (old.st_mode & 07777) : 0600;

    std::string temp = path + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    FileDescriptor fd(::mkstemp(name.data()));  // created 0600
    if (fd.get() < 0) return false;
    temp = name.data();

    const bool written = ::fchmod(fd.get(), mode) == 0 && write_all(fd.get(), bytes) &&
                         ::fsync(fd.get()) == 0 && ::close(fd.release()) == 0;
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const auto dir = std::filesystem::path(path).parent_path();
    FileDescriptor dir_fd(
        ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir_fd.get() >= 0) ::fsync(dir_fd.get());
    return true;
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool CreateEmptyFile(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() >= 0) return true;
    return errno == EEXIST && FileExists(path);
}

std::string ProfileString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& default_value) {
    const auto bytes = read_file(path);
    if (!bytes) return default_value;
    return ProfileText(*bytes).get(section, key).value_or(default_value);
}

int SetProfileString(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& value) {
    const std::string file = target_of(path);
    // Writers meet on a lock file beside the profile: the profile itself is
    // replaced by each write, so a lock on it would not hold across writers.
    FileDescriptor lock(::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.get() < 0) return -1;
    int locked;
    do locked = ::flock(lock.get(), LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) return -1;

    const auto bytes = read_file(file);
    if (!bytes) return -1;
    ProfileText text(*bytes);
    if (!text.set(section, key, value)) return -1;
    return replace_file(file, text.bytes()) ? 1 : -1;
}

}  // namespace nuvra::runtime
