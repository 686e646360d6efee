#include "runtime/profile.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/file_descriptor.hpp"
#include "runtime/profile_leftovers.hpp"
#include "runtime/profile_text.hpp"

namespace nuvra::runtime {

namespace {

// What tells one state of a file from another without reading it.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    off_t size;
    long mtime_s, mtime_ns, ctime_s, ctime_ns;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identity_of(const struct stat& st) {
    return {st.st_dev,          st.st_ino,         st.st_size,        st.st_mtim.tv_sec,
            st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

// Profiles parsed once and kept while their file stays as it was, as the
// platform's profile cache does: a start-up that reads thousands of entries
// parses the file once. Process-wide like the files themselves.
class KeptProfiles {
  public:
    std::mutex mutex;

    std::shared_ptr<ProfileText> find(const std::string& path, const FileIdentity& id) const {
        const auto it = kept_.find(path);
        return it != kept_.end() && it->second.id == id ? it->second.text : nullptr;
    }
    void keep(const std::string& path, const FileIdentity& id, std::shared_ptr<ProfileText> text) {
        if (kept_.size() >= kMaxFiles && !kept_.contains(path)) kept_.clear();
        kept_[path] = {id, std::move(text)};
    }
    void forget(const std::string& path) { kept_.erase(path); }

  private:
    static constexpr std::size_t kMaxFiles = 8;
    struct Kept {
        FileIdentity id;
        std::shared_ptr<ProfileText> text;
    };
    std::unordered_map<std::string, Kept> kept_;
};

KeptProfiles& kept_profiles() {
    static KeptProfiles kept;
    return kept;
}

// Makes the pages of a large buffer in one call instead of one fault each,
// which costs much where memory is dear to fault in, as on virtual machines.
// Only a hint: where it fails, the pages come one by one as before.
void populate(char* data, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
    if (end > begin + 16 * page)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

std::optional<std::string> read_all(int fd, const struct stat& st) {
    std::string bytes;
    std::size_t done = 0;
    // Room for one byte more than the file holds, so that a file that did
    // not grow is read in one call and the next one says it ended.
    std::size_t room = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1;
    for (bool ended = false; !ended; room *= 2) {
        bool failed = false;
        bytes.resize_and_overwrite(room, [&](char* data, std::size_t size) {
            populate(data + done, size - done);
            while (done < size) {
                const ssize_t n = ::read(fd, data + done, size - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    failed = n < 0;
                    ended = true;
                    break;
                }
                done += static_cast<std::size_t>(n);
            }
            return done;
        });
        if (failed || done > ProfileText::kMaxBytes) return std::nullopt;  // or grew while read
    }
    return bytes;
}

// The parsed text of the open file fd, kept or read now.
std::shared_ptr<ProfileText> text_of(KeptProfiles& kept, const std::string& path, int fd,
                                     const struct stat& st) {
    if (auto text = kept.find(path, identity_of(st))) return text;
    if (static_cast<std::size_t>(st.st_size) > ProfileText::kMaxBytes) return nullptr;
    auto bytes = read_all(fd, st);
    if (!bytes) return nullptr;
    auto text = std::make_shared<ProfileText>(std::move(*bytes));
    kept.keep(path, identity_of(st), text);
    return text;
}

bool write_all(int fd, std::string_view bytes) {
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

// Made read-only by a person: no write bit at all, or none this process has.
bool is_read_only(const std::string& file, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0;
}

// Writes text to a temporary file beside file and renames it over file, so a
// reader sees either the old file or the new one, never part of one. The new
// file keeps the old one's mode, owner and group (the latter two where this
// process may set them). Returns the new file's state.
std::optional<struct stat> replace_file(const std::string& file, const ProfileText& text,
                                        const struct stat& old) {
    std::string temp = ProfileTempTemplate(file);
    FileDescriptor fd(::mkstemp(temp.data()));  // created 0600
    if (fd.get() < 0) return std::nullopt;

    const bool owned = old.st_uid == ::geteuid() && old.st_gid == ::getegid();
    struct stat now {};
    const bool written =
        ::fchmod(fd.get(), old.st_mode & 07777) == 0 &&
        (owned || ::fchown(fd.get(), old.st_uid, old.st_gid) == 0 || errno == EPERM) &&
        text.write([&](std::string_view bytes) { return write_all(fd.get(), bytes); }) &&
        ::fsync(fd.get()) == 0;
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0 || ::fstat(fd.get(), &now) != 0) {
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    if (::close(fd.release()) != 0) return std::nullopt;
    // Make the rename itself durable.
    const auto dir = std::filesystem::path(file).parent_path();
    FileDescriptor dir_fd(
        ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir_fd.get() >= 0) ::fsync(dir_fd.get());
    return now;
}

// Opens file (creating it empty when missing) and locks it. Writers replace
// the file, so a lock taken on a file that was replaced meanwhile is given up
// and taken again on the new one. Fills st with the locked file's state.
std::optional<FileDescriptor> open_locked(const std::string& file, struct stat& st) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
        if (fd.get() < 0) return std::nullopt;
        int locked;
        do locked = ::flock(fd.get(), LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat named {};
        if (locked != 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        if (::stat(file.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino)
            return std::optional<FileDescriptor>(std::in_place, fd.release());
    }
    return std::nullopt;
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

namespace {

// The parsed file at path as it is now; nullptr when it cannot be read.
std::shared_ptr<ProfileText> current_text(KeptProfiles& kept, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return nullptr;
    if (auto text = kept.find(path, identity_of(st))) return text;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) return nullptr;
    return text_of(kept, path, fd.get(), st);
}

}  // namespace

std::string ProfileString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& default_value) {
    KeptProfiles& kept = kept_profiles();
    std::lock_guard guard(kept.mutex);
    const auto text = current_text(kept, path);
    return text ? text->get(section, key).value_or(default_value) : default_value;
}

void ProfileSection(const std::string& path, const std::string& section,
                    const std::function<bool(std::string_view key, std::string_view value)>& each) {
    KeptProfiles& kept = kept_profiles();
    std::lock_guard guard(kept.mutex);
    if (const auto text = current_text(kept, path)) text->section(section, each);
}

int SetProfileString(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& value) {
    return SetProfileStrings(path, {{section, key, value}});
}

int SetProfileStrings(const std::string& path, const std::vector<ProfileEntry>& entries) {
    for (const auto& e : entries)
        if (!ProfileText::acceptable(e.section, e.key, e.value)) return -1;
    KeptProfiles& kept = kept_profiles();
    std::lock_guard guard(kept.mutex);
    const std::string file = target_of(path);
    struct stat st {};
    const auto fd = open_locked(file, st);
    if (!fd || is_read_only(file, st)) return -1;
    const auto text = text_of(kept, path, fd->get(), st);
    if (!text) return -1;
    std::vector<ProfileText::Setting> settings;
    settings.reserve(entries.size());
    for (const auto& e : entries) settings.push_back({e.section, e.key, e.value});
    const auto edit = text->set(settings);
    if (edit == ProfileText::Edit::refused) return -1;  // nothing was changed
    if (edit == ProfileText::Edit::unchanged) return 1;
    RemoveProfileLeftovers(file);
    const auto now = replace_file(file, *text, st);
    if (!now) {
        kept.forget(path);  // holds the write that did not happen
        return -1;
    }
    kept.keep(path, identity_of(*now), text);
    return 1;
}

}  // namespace nuvra::runtime
