#include "db/local/password_hash.hpp"

#include <sodium.h>

#include <array>
#include <charconv>

namespace nuvra::db {

namespace {

std::optional<std::string> hash_with(std::string_view password, unsigned long long ops,
                                     std::size_t mem) {
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), password.data(), password.size(), ops, mem) != 0)
        return std::nullopt;
    return std::string(out.data());
}

// The number after `key` ("m=") in "$argon2id$v=19$m=65536,t=2,p=1$".
std::optional<unsigned long long> parameter(std::string_view params, std::string_view key) {
    const auto at = params.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    unsigned long long n = 0;
    const char* first = params.data() + at + key.size();
    const auto [end, ec] = std::from_chars(first, params.data() + params.size(), n);
    if (ec != std::errc{} || end == first) return std::nullopt;
    return n;
}

std::string random_secret() {
    std::array<unsigned char, 32> secret{};
    randombytes_buf(secret.data(), secret.size());
    return std::string(reinterpret_cast<const char*>(secret.data()), secret.size());
}

}  // namespace

std::optional<std::string> hash_password(std::string_view password, HashStrength strength) {
    if (sodium_init() < 0) return std::nullopt;
    unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    std::size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (strength == HashStrength::moderate) {
        ops = crypto_pwhash_OPSLIMIT_MODERATE;
        mem = crypto_pwhash_MEMLIMIT_MODERATE;
    } else if (strength == HashStrength::minimum) {
        ops = crypto_pwhash_OPSLIMIT_MIN;
        mem = crypto_pwhash_MEMLIMIT_MIN;
    }
    return hash_with(password, ops, mem);
}

std::optional<std::string> hash_password_like(std::string_view password, std::string_view like) {
    const std::string_view params = hash_parameters(like);
    if (!params.starts_with("$argon2id$") || sodium_init() < 0) return std::nullopt;
    const auto kib = parameter(params, "m=");
    const auto ops = parameter(params, "t=");
    if (!kib || !ops || *kib > crypto_pwhash_MEMLIMIT_MAX / 1024) return std::nullopt;
    return hash_with(password, *ops, static_cast<std::size_t>(*kib) * 1024);
}

bool verify_password(const std::string& hash, std::string_view password) {
    if (sodium_init() < 0) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string_view hash_parameters(std::string_view hash) {
    const auto salt = hash.rfind('$', hash.empty() ? 0 : hash.size() - 1);
    const auto end = salt == std::string_view::npos ? 0 : hash.rfind('$', salt - 1);
    return end == std::string_view::npos ? std::string_view() : hash.substr(0, end + 1);
}

std::optional<std::string> dummy_hash(HashStrength strength) {
    if (sodium_init() < 0) return std::nullopt;
    return hash_password(random_secret(), strength);
}

std::optional<std::string> dummy_hash_like(std::string_view like) {
    if (sodium_init() < 0) return std::nullopt;
    return hash_password_like(random_secret(), like);
}

}  // namespace nuvra::db
