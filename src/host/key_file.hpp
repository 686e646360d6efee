#pragma once
// The random key that remembered passwords are encrypted under: 32 bytes in a
// file readable by its owner only, created on first use.
#include <array>
#include <expected>
#include <filesystem>
#include <string>

namespace nuvra::host {

using FileKey = std::array<unsigned char, 32>;

// Reads the key file; creates it first when it does not exist. A file of the
// wrong size is an error, never replaced (that would lose every remembered
// password encrypted under it). So is a key file, or a directory it lies in,
// that another user could read or replace.
std::expected<FileKey, std::string> load_or_create_key(const std::filesystem::path& path);
// Reads an existing key file of this user's only; a link is not followed.
std::expected<FileKey, std::string> load_key(const std::filesystem::path& path);

}  // namespace nuvra::host
