#include "db/local/password_hash.hpp"

#include <sodium.h>

#include <array>

namespace nuvra::db {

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
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), password.data(), password.size(), ops, mem) != 0)
        return std::nullopt;
    return std::string(out.data());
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
    std::array<unsigned char, 32> secret{};
    randombytes_buf(secret.data(), secret.size());
    return hash_password(
        std::string_view(reinterpret_cast<const char*>(secret.data()), secret.size()), strength);
}

}  // namespace nuvra::db
