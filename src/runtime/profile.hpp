#pragma once
// Profile (INI) files as the platform reads and writes them. Section and key
// names compare without regard to case; a write changes only its one entry and
// keeps every other byte of the file. A file is parsed once and kept while its
// size, times and inode stay the same.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
// must not call these functions.
void ProfileSection(const std::string& path, const std::string& section,
                    const std::function<bool(std::string_view key, std::string_view value)>& each);
// Writes section/key, creating the file, section or key as needed. The file is
// replaced atomically under a lock on the file itself, keeping its mode, owner
// and group; a hard link to it is not followed (the other name keeps the old
// text). 1 on success, also when the value was there already (the file is then
// not touched); -1 on failure, for a file made read-only too (the old file
// then stays whole).
int SetProfileString(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& value);

struct ProfileEntry {
    std::string section, key, value;
};
// Writes several entries as SetProfileString would, in one replacement of the
// file: all of them or, on failure (-1), none.
int SetProfileStrings(const std::string& path, const std::vector<ProfileEntry>& entries);

}  // namespace nuvra::runtime
