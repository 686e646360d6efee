#include "runtime/profile.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "runtime/file_descriptor.hpp"
#include "runtime/mapped_file.hpp"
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
    const auto size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    if (size > ProfileText::kMaxBytes) return nullptr;
    // A large file is read where the system keeps it, not copied: a copy
    // costs a fresh page per 4 KiB, far more than finding a few entries in it.
    constexpr std::size_t kMappedFrom = 65536;
    if (size >= kMappedFrom) {
        // Mapped through a file description of its own: a mapping keeps its
        // description open, and with it any lock taken on fd.
        FileDescriptor own(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat own_st {};
        const bool same = own.get() >= 0 && ::fstat(own.get(), &own_st) == 0 &&
                          own_st.st_dev == st.st_dev && own_st.st_ino == st.st_ino;
        if (auto file = same ? MappedFile::open(own.get(), size) : nullptr) {
            auto text = std::make_shared<ProfileText>(std::move(file));
            kept.keep(path, identity_of(st), text);
            return text;
        }
    }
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

// Writes what it is given to fd in writes of a useful size: the lines an
// edit added come one by one, and a system call each made saving thousands
// of them slow. A large stretch of the file as read goes out as it is.
class GatheredWrites {
  public:
    explicit GatheredWrites(int fd) : fd_(fd) { pending_.reserve(kSize); }
    bool operator()(std::string_view bytes) {
        if (pending_.size() + bytes.size() > kSize && !flush()) return false;
        if (bytes.size() >= kSize) return write_all(fd_, bytes);
        pending_.append(bytes);
        return true;
    }
    bool flush() {
        const bool written = write_all(fd_, pending_);
        pending_.clear();
        return written;
    }

  private:
    static constexpr std::size_t kSize = 65536;
    int fd_;
    std::string pending_;
};

// A link is followed, so the file it names is the one replaced; but only a
// link of this user's or root's: another user's link may lead anywhere,
// a file of this user's included. nullopt for such a link.
std::optional<std::string> target_of(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return std::nullopt;
    std::error_code ec;
    auto resolved = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : resolved.string();
}

// Made read-only by a person: no write bit at all, or none this process has.
bool is_read_only(const std::string& file, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0;
}

// Writes text to a temporary file beside file and renames it over file, so a
// reader sees either the old file or the new one, never part of one. The new
// file keeps the old one's mode, owner and group (the latter two where this
// process may set them), unless it is to be its owner's only. Returns the new
// file's state.
std::optional<struct stat> replace_file(const std::string& file, const ProfileText& text,
                                        const struct stat& old, bool owner_only) {
    std::string temp = ProfileTempTemplate(file);
    // A fresh name, made here (O_EXCL): never a file or link someone put there.
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));  // created 0600
    if (fd.get() < 0) return std::nullopt;

    const bool owned = owner_only || (old.st_uid == ::geteuid() && old.st_gid == ::getegid());
    const mode_t mode = owner_only ? S_IRUSR | S_IWUSR : old.st_mode & 07777;
    struct stat now {};
    const bool written =
        ::fchmod(fd.get(), mode) == 0 &&
        (owned || ::fchown(fd.get(), old.st_uid, old.st_gid) == 0 || errno == EPERM) &&
        [&] {
            GatheredWrites gathered(fd.get());
            return text.write(std::ref(gathered)) && gathered.flush();
        }() &&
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

using Clock = std::chrono::steady_clock;

// Takes the lock on fd, waiting until deadline for another writer to let go.
bool lock_until(int fd, Clock::time_point deadline) {
    for (auto pause = std::chrono::milliseconds(1);;
         pause = std::min(pause * 2, decltype(pause)(50))) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        const auto now = Clock::now();
        if (now >= deadline) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    }
}

// Opens file (creating it empty when missing) and locks it. Writers replace
// the file, so a lock taken on a file that was replaced meanwhile is given up
// and taken again on the new one. Fills st with the locked file's state.
struct Locked {
    std::optional<FileDescriptor> fd;
    bool timed_out = false;
};
Locked open_locked(const std::string& file, struct stat& st, std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (fd.get() < 0) return {};
        if (!lock_until(fd.get(), deadline)) return {std::nullopt, errno == EWOULDBLOCK};
        struct stat named {};
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
        if (::stat(file.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino)
            return {std::optional<FileDescriptor>(std::in_place, fd.release())};
    }
    return {};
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
                    const std::function<bool(std::string_view key, std::string_view value)>& each,
                    KeptText* kept_text) {
    KeptProfiles& kept = kept_profiles();
    std::lock_guard guard(kept.mutex);
    const auto text = current_text(kept, path);
    if (!text) return;
    if (kept_text) *kept_text = text->kept();
    text->section(section, each);
}

int SetProfileString(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& value) {
    return SetProfileStrings(path, {{section, key, value}});
}

int SetProfileStrings(const std::string& path, const std::vector<ProfileEntry>& entries) {
    for (const auto& e : entries)
        if (!ProfileText::acceptable(e.section, e.key, e.value)) return -1;
    const auto written = EditProfile(path, [&](const ProfileText&, bool&) { return entries; });
    return written == ProfileWrite::written || written == ProfileWrite::unchanged ? 1 : -1;
}

ProfileWrite EditProfile(const std::string& path, const ProfileEdit& edit,
                         const ProfileWriteOptions& options) {
    KeptProfiles& kept = kept_profiles();
    std::lock_guard guard(kept.mutex);
    const auto target = target_of(path);
    if (!target) return ProfileWrite::refused;
    const std::string& file = *target;
    struct stat st {};
    const auto locked = open_locked(file, st, options.lock_wait);
    if (!locked.fd) return locked.timed_out ? ProfileWrite::locked : ProfileWrite::failed;
    if (is_read_only(file, st)) return ProfileWrite::refused;
    const auto text = text_of(kept, path, locked.fd->get(), st);
    if (!text) return ProfileWrite::failed;
    bool owner_only = false;
    const std::vector<ProfileEntry> entries = edit(*text, owner_only);
    std::vector<ProfileText::Setting> settings;
    settings.reserve(entries.size());
    for (const auto& e : entries) settings.push_back({e.section, e.key, e.value});
    const auto changed = text->set(settings);  // refuses what the file cannot hold
    if (changed == ProfileText::Edit::refused) return ProfileWrite::refused;  // nothing changed
    if (changed == ProfileText::Edit::unchanged) return ProfileWrite::unchanged;
    RemoveProfileLeftovers(file);
    const auto now = replace_file(file, *text, st, owner_only);
    if (!now) {
        kept.forget(path);  // holds the write that did not happen
        return ProfileWrite::failed;
    }
    kept.keep(path, identity_of(*now), text);
    return ProfileWrite::written;
}

}  // namespace nuvra::runtime
