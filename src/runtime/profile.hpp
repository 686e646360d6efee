#pragma once
// Profile (INI) files as the platform reads and writes them. Section and key
// names compare without regard to case; a write changes only its one entry and
// keeps every other byte of the file. A file is parsed once and kept while its
// size, times and inode stay the same.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/kept_text.hpp"

namespace nuvra::runtime {

bool FileExists(const std::string& path);
// Creates an empty file readable and writable by its owner only; false on failure.
// An existing file is left as it is.
bool CreateEmptyFile(const std::string& path);
// The value of section/key, or default_value when the file, section or key is missing.
std::string ProfileString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& default_value);
// Each entry of section, in one read: the key as written (without the blanks
// around it) and the value as ProfileString reads it, in file order. A key
// written twice comes twice, and ProfileString reads the first. Nothing when
// the file or section is missing. Stops where `each` returns false; `each`
// must not call these functions. Before the first call of `each`, `kept`
// (when given) is what the values read from the file lie in.
void ProfileSection(const std::string& path, const std::string& section,
                    const std::function<bool(std::string_view key, std::string_view value)>& each,
                    KeptText* kept = nullptr);
// Writes section/key, creating the file, section or key as needed. The file is
// replaced atomically under a lock on the file itself, keeping its mode, owner
// and group; a hard link to it is not followed (the other name keeps the old
// text), a symbolic link only when it is this user's or root's. 1 on success,
// also when the value was there already (the file is then not touched); -1 on
// failure, for a file made read-only too (the old file then stays whole), and
// when the lock is not had within kProfileLockWait.
int SetProfileString(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& value);

struct ProfileEntry {
    std::string section, key, value;
};
// Writes several entries as SetProfileString would, in one replacement of the
// file: all of them or, on failure (-1), none.
int SetProfileStrings(const std::string& path, const std::vector<ProfileEntry>& entries);

class ProfileText;

// How long a write waits for another writer's lock before it gives up.
inline constexpr std::chrono::milliseconds kProfileLockWait{3000};

enum class ProfileWrite {
    written,
    unchanged,  // every entry held its value already; the file was not touched
    refused,    // an entry the file cannot hold, or a read-only file
    locked,     // another writer held the lock longer than the wait
    failed,     // the file cannot be read, or the new one cannot be written
};
struct ProfileWriteOptions {
    std::chrono::milliseconds lock_wait = kProfileLockWait;
};
// The entries to write, given the file as it is under the lock (empty when
// there is none). It sets owner_only when the new file holds secrets: the
// replacement is then readable and writable by this user only (0600),
// whatever the old file's mode and owner were. It must not call the
// functions of this header.
using ProfileEdit =
    std::function<std::vector<ProfileEntry>(const ProfileText& now, bool& owner_only)>;
// Reads the file and writes what edit makes of it in one replacement, both
// under the file's lock, so that no other writer comes in between.
ProfileWrite EditProfile(const std::string& path, const ProfileEdit& edit,
                         const ProfileWriteOptions& options = {});

}  // namespace nuvra::runtime
