#include "host/scramble.hpp"

#include <sodium.h>

#include <array>
#include <string_view>
#include <vector>

#include "host/key_file.hpp"

namespace nuvra::host {
namespace {

constexpr std::string_view kPrefix = "v1:";
constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

using SubKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// A key per code, so that the code labels the key it names.
SubKey derive(const FileKey& file_key, const std::string& code) {
    SubKey key;
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(code.data()),
                       code.size(), file_key.data(), file_key.size());
    return key;
}

}  // namespace

std::string scramble(const std::string& text, const std::string& code,
                     const std::filesystem::path& key_file) {
    if (text.empty() || sodium_init() < 0) return "";
    auto file_key = load_or_create_key(key_file);
    if (!file_key) return "";
    SubKey key = derive(*file_key, code);
    sodium_memzero(file_key->data(), file_key->size());

    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                   text.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(text.data()), text.size(), nonce,
                          key.data());
    sodium_memzero(key.data(), key.size());

    std::string encoded(sodium_base64_ENCODED_LEN(box.size(), kVariant), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), box.data(), box.size(), kVariant);
    encoded.resize(encoded.find('\0'));
    return std::string(kPrefix) + encoded;
}

std::optional<std::string> unscramble(const std::string& value, const std::string& code,
                                      const std::filesystem::path& key_file) {
    if (value.empty()) return std::string();
    if (!value.starts_with(kPrefix)) return std::nullopt;
    auto file_key = load_key(key_file);
    if (!file_key) return std::nullopt;
    auto text = unscramble(value, code, *file_key);
    sodium_memzero(file_key->data(), file_key->size());
    return text;
}

std::optional<std::string> unscramble(const std::string& value, const std::string& code,
                                      const FileKey& file_key) {
    if (value.empty()) return std::string();
    if (!value.starts_with(kPrefix) || sodium_init() < 0) return std::nullopt;
    const std::string_view encoded = std::string_view(value).substr(kPrefix.size());

    std::vector<unsigned char> box(encoded.size());
    std::size_t length = 0;
    if (sodium_base642bin(box.data(), box.size(), encoded.data(), encoded.size(), nullptr, &length,
                          nullptr, kVariant) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;

    SubKey key = derive(file_key, code);

    const std::size_t cipher_length = length - crypto_secretbox_NONCEBYTES;
    std::string text(cipher_length - crypto_secretbox_MACBYTES, '\0');
    const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text.data()),
                                                  box.data() + crypto_secretbox_NONCEBYTES,
                                                  cipher_length, box.data(), key.data());
    sodium_memzero(key.data(), key.size());
    if (opened != 0) return std::nullopt;
    return text;
}

}  // namespace nuvra::host
