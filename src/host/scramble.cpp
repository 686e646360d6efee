#include "host/scramble.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "host/key_file.hpp"

namespace nuvra::host {
namespace {

constexpr std::string_view kV1 = "v1:";
constexpr std::string_view kV2 = "v2:";
constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

using SubKey = LabelKeys::Key;
static_assert(std::tuple_size_v<SubKey> == crypto_secretbox_KEYBYTES);

// A key per label, so that the label names the key.
SubKey derive(const FileKey& file_key, std::string_view label) {
    SubKey key;
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(label.data()),
                       label.size(), file_key.data(), file_key.size());
    return key;
}

std::string encode(const unsigned char* bytes, std::size_t size) {
    std::string encoded(sodium_base64_ENCODED_LEN(size, kVariant), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), bytes, size, kVariant);
    encoded.resize(encoded.find('\0'));
    return encoded;
}

// Empty text decodes to nothing: libsodium is never handed an empty buffer.
std::optional<std::vector<unsigned char>> decode(std::string_view encoded) {
    if (encoded.empty()) return std::nullopt;
    std::vector<unsigned char> bytes(encoded.size());
    std::size_t length = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), encoded.data(), encoded.size(), nullptr,
                          &length, nullptr, kVariant) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::optional<std::string> open_box(const std::vector<unsigned char>& box, const SubKey& key) {
    if (box.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
    const std::size_t cipher_length = box.size() - crypto_secretbox_NONCEBYTES;
    std::string text(cipher_length - crypto_secretbox_MACBYTES, '\0');
    const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text.data()),
                                                  box.data() + crypto_secretbox_NONCEBYTES,
                                                  cipher_length, box.data(), key.data());
    if (opened != 0) return std::nullopt;
    return text;
}

}  // namespace

std::expected<std::string, std::string> scramble(const std::string& text, const std::string& code,
                                                 const std::filesystem::path& key_file) {
    if (text.empty()) return std::string();
    auto file_key = load_or_create_key(key_file);
    if (!file_key) return std::unexpected(file_key.error());
    auto scrambled = scramble(text, code, *file_key);
    sodium_memzero(file_key->data(), file_key->size());
    return scrambled;
}

std::expected<std::string, std::string> scramble(const std::string& text, const std::string& code,
                                                 const FileKey& file_key) {
    return Scrambler(file_key)(text, code);
}

LabelKeys::~LabelKeys() {
    sodium_memzero(file_key_.data(), file_key_.size());
    for (auto& [label, key] : keys_) sodium_memzero(key.data(), key.size());
}

const LabelKeys::Key& LabelKeys::operator[](const std::string& label) {
    auto [it, added] = keys_.try_emplace(label);
    if (added) it->second = derive(file_key_, label);
    return it->second;
}

const unsigned char* Scrambler::next_nonce() {
    // A system call per nonce was most of the cost of saving thousands.
    constexpr std::size_t kDrawn = 128 * crypto_secretbox_NONCEBYTES;
    if (used_ == nonces_.size()) {
        nonces_.resize(kDrawn);
        randombytes_buf(nonces_.data(), nonces_.size());
        used_ = 0;
    }
    const unsigned char* nonce = nonces_.data() + used_;
    used_ += crypto_secretbox_NONCEBYTES;
    return nonce;
}

std::expected<std::string, std::string> Scrambler::operator()(const std::string& text,
                                                              const std::string& code) {
    if (text.empty()) return std::string();
    if (sodium_init() < 0) return std::unexpected(std::string("libsodium cannot be initialised"));
    if (prefix_.empty() || code != code_) {
        code_ = code;
        prefix_ = std::string(kV2) +
                  encode(reinterpret_cast<const unsigned char*>(code.data()), code.size()) + ":";
    }
    box_.resize(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + text.size());
    std::copy_n(next_nonce(), crypto_secretbox_NONCEBYTES, box_.data());
    crypto_secretbox_easy(box_.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                          box_.data(), keys_[code].data());

    // The value is laid out in place: the prefix, then the box in base64.
    std::string value(prefix_.size() + sodium_base64_ENCODED_LEN(box_.size(), kVariant), '\0');
    std::copy(prefix_.begin(), prefix_.end(), value.begin());
    sodium_bin2base64(value.data() + prefix_.size(), value.size() - prefix_.size(), box_.data(),
                      box_.size(), kVariant);
    value.resize(value.find('\0', prefix_.size()));
    return value;
}

std::optional<std::string> unscramble(const std::string& value, const std::string& code,
                                      const std::filesystem::path& key_file) {
    if (value.empty()) return std::string();
    auto file_key = load_key(key_file);
    if (!file_key) return std::nullopt;
    auto text = unscramble(value, code, *file_key);
    sodium_memzero(file_key->data(), file_key->size());
    return text;
}

std::optional<std::string> unscramble(const std::string& value, const std::string& code,
                                      const FileKey& file_key) {
    return Unscrambler(file_key)(value, code);
}

std::optional<std::string> Unscrambler::operator()(const std::string& value,
                                                   const std::string& code) {
    if (value.empty()) return std::string();
    if (sodium_init() < 0) return std::nullopt;
    const std::string_view v = value;
    if (v.starts_with(kV1)) {
        const auto box = decode(v.substr(kV1.size()));
        return box ? open_box(*box, keys_[code]) : std::nullopt;
    }
    if (!v.starts_with(kV2)) return std::nullopt;
    const std::string_view rest = v.substr(kV2.size());
    const auto colon = rest.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    // An empty label is a label too (an empty setting).
    const auto label =
        colon == 0 ? std::optional(std::vector<unsigned char>()) : decode(rest.substr(0, colon));
    const auto box = decode(rest.substr(colon + 1));
    if (!label || !box) return std::nullopt;
    return open_box(*box, keys_[std::string(label->begin(), label->end())]);
}

}  // namespace nuvra::host
