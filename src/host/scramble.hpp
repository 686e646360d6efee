#pragma once
// Remembered passwords, encrypted with libsodium's secretbox under a key
// derived from the key file and the code the library passes (the key's label).
// Stored form: "v1:" + base64url(nonce || ciphertext).
#include <filesystem>
#include <optional>
#include <string>

#include "host/key_file.hpp"

namespace nuvra::host {

// The INI value for a password; "" for an empty password, and "" (nothing
// remembered) when the key file cannot be made or read.
std::string scramble(const std::string& text, const std::string& code,
                     const std::filesystem::path& key_file);
// The password back; "" for an empty value; nullopt for anything that does
// not decrypt (another format, damaged, tampered, another key or code, or no
// key file). Never creates the key file.
std::optional<std::string> unscramble(const std::string& value, const std::string& code,
                                      const std::filesystem::path& key_file);
// The same under a key already read from the key file, for reading many values.
std::optional<std::string> unscramble(const std::string& value, const std::string& code,
                                      const FileKey& file_key);

}  // namespace nuvra::host
