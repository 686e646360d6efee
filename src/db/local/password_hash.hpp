#pragma once
// Account passwords as libsodium's crypto_pwhash_str strings. The string
// carries its own cost parameters, so verifying needs nothing else.
#include <optional>
#include <string>
#include <string_view>

namespace nuvra::db {

enum class HashStrength {
    interactive,  // libsodium's interactive limits: the default for real accounts
    moderate,
    minimum,  // the lowest limits libsodium allows: for tests and benchmarks only
};

// nullopt when libsodium cannot be initialised or runs out of memory.
std::optional<std::string> hash_password(std::string_view password, HashStrength strength);
bool verify_password(const std::string& hash, std::string_view password);
// A hash of `password` with the cost parameters of `like`; nullopt when `like`
// is not an Argon2id hash of libsodium's.
std::optional<std::string> hash_password_like(std::string_view password, std::string_view like);

// The hash's cost parameters ("$argon2id$v=19$m=65536,t=2,p=1$"): two hashes
// with equal parameters cost the same to verify.
std::string_view hash_parameters(std::string_view hash);

// The hash of a random password nobody knows, for checking a password given
// for an account that does not exist at the cost of one that does.
std::optional<std::string> dummy_hash(HashStrength strength);
// The same, made with the cost parameters of `like`; nullopt when `like` is
// not an Argon2id hash of libsodium's.
std::optional<std::string> dummy_hash_like(std::string_view like);

}  // namespace nuvra::db
