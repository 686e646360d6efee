#pragma once
// The libraries a shared object asks the dynamic loader for (its DT_NEEDED
// entries), read from the file itself, so that the Oracle client's own
// companions can be opened from its directory first.
#include <filesystem>
#include <string>
#include <vector>

namespace nuvra::db {

// The names in the order the file lists them; empty when the file cannot be
// read or is no ELF object of this process's class and byte order. Nothing
// in the file is trusted: every offset and size is checked against it.
std::vector<std::string> needed_libraries(const std::filesystem::path& file);

}  // namespace nuvra::db
