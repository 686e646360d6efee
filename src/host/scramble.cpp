#include "host/scramble.hpp"

#include <sodium.h>

#include <array>
#include <string_view>
#include <vector>

#include "host/key_file.hpp"

namespace nuvra::host {
namespace {

constexpr std::string_view kV1 = "v1:";
constexpr std::string_view kV2 = "v2:";
constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

using SubKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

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
    if (text.empty()) return std::string();
    if (sodium_init() < 0) return std::unexpected(std::string("libsodium cannot be initialised"));
    SubKey key = derive(file_key, code);
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                   text.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(text.data()), text.size(), nonce,
                          key.data());
    sodium_memzero(key.data(), key.size());

    return std::string(kV2) +
           encode(reinterpret_cast<const unsigned char*>(code.data()), code.size()) + ":" +
           encode(box.data(), box.size());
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

Unscrambler::~Unscrambler() {
    sodium_memzero(file_key_.data(), file_key_.size());
    for (auto& [label, key] : keys_) sodium_memzero(key.data(), key.size());
}

const Unscrambler::SubKey& Unscrambler::key_for(const std::string& label) {
    auto [it, added] = keys_.try_emplace(label);
    if (added) it->second = derive(file_key_, label);
    return it->second;
}

std::optional<std::string> Unscrambler::operator()(const std::string& value,
                                                   const std::string& code) {
    if (value.empty()) return std::string();
    if (sodium_init() < 0) return std::nullopt;
    const std::string_view v = value;
    if (v.starts_with(kV1)) {
        const auto box = decode(v.substr(kV1.size()));
        return box ? open_box(*box, key_for(code)) : std::nullopt;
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
    return open_box(*box, key_for(std::string(label->begin(), label->end())));
}

}  // namespace nuvra::host
