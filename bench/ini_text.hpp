#pragma once
// The INI files the benchmarks start from, as a person has them after
// logging on to instance 1 with the password remembered.
#include <cstddef>
#include <filesystem>
#include <string>

namespace nuvra::bench {

// `instances` remembered instances (server "bench", each with user and
// user's password "USER_pw" encrypted under key_file, made when missing),
// then unrelated sections until the text holds `size` bytes.
std::string ini_text(long instances, std::size_t size, const std::string& user,
                     const std::filesystem::path& key_file);

// Puts text in place as a new file (written beside it, renamed over it), so
// that nothing read before is reused.
void place(const std::filesystem::path& ini, const std::string& text);

}  // namespace nuvra::bench
