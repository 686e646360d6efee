#pragma once
// Remembered passwords, encrypted with libsodium's secretbox under a key
// derived from the key file and a label (the code the INI setting
// scramble_code names). Stored form: "v2:" + base64url(label) + ":" +
// base64url(nonce || ciphertext), so a value stays readable after the
// setting changes. The older "v1:" + base64url(nonce || ciphertext) is read
// under the current code.
#include <array>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/key_file.hpp"

namespace nuvra::host {

// The INI value for a password; "" for an empty password. Fails, saying why,
// when the key file cannot be made or read: nothing can be remembered then.
std::expected<std::string, std::string> scramble(const std::string& text, const std::string& code,
                                                 const std::filesystem::path& key_file);
// The same under a key already read from the key file.
std::expected<std::string, std::string> scramble(const std::string& text, const std::string& code,
                                                 const FileKey& file_key);
// What a person is told when scramble fails.
inline std::string password_not_remembered(const std::string& why) {
    return "The password could not be remembered: " + why + ".";
}
// The password back; "" for an empty value; nullopt for anything that does
// not decrypt (another format, damaged, tampered, another key, a v1 value
// under another code, or no key file). Never creates the key file.
std::optional<std::string> unscramble(const std::string& value, const std::string& code,
                                      const std::filesystem::path& key_file);
// The same under a key already read from the key file.
std::optional<std::string> unscramble(const std::string& value, const std::string& code,
                                      const FileKey& file_key);

// The key of each label under one key read from the key file, derived once.
// Wipes every key it holds when it goes.
class LabelKeys {
  public:
    using Key = std::array<unsigned char, 32>;
    explicit LabelKeys(const FileKey& file_key) : file_key_(file_key) {}
    LabelKeys(const LabelKeys&) = delete;
    LabelKeys& operator=(const LabelKeys&) = delete;
    ~LabelKeys();
    const Key& operator[](const std::string& label);

  private:
    FileKey file_key_;
    std::map<std::string, Key> keys_;
};

// Makes many values under one key read from the key file, as scramble does.
// Nonces are drawn from the system many at a time, not a call each: each is
// still random and used once. Wipes every key it holds when it goes.
class Scrambler {
  public:
    explicit Scrambler(const FileKey& file_key) : keys_(file_key) {}
    std::expected<std::string, std::string> operator()(const std::string& text,
                                                       const std::string& code);

  private:
    const unsigned char* next_nonce();

    LabelKeys keys_;
    std::string code_, prefix_;          // the last label, and "v2:" + its base64 + ":"
    std::vector<unsigned char> nonces_;  // drawn, not yet used from used_ on
    std::size_t used_ = 0;
    std::vector<unsigned char> box_;  // nonce || ciphertext, reused by the next value
};

// Reads many values under one key read from the key file, deriving the key of
// each label once.
class Unscrambler {
  public:
    explicit Unscrambler(const FileKey& file_key) : keys_(file_key) {}
    std::optional<std::string> operator()(const std::string& value, const std::string& code);

  private:
    LabelKeys keys_;
};

}  // namespace nuvra::host
