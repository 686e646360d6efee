#pragma once
// The net service names (TNS aliases) a person can type as connect string,
// read from tnsnames.ora where the Oracle client reads it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/oracle/oracle_client_library.hpp"

namespace nuvra::db {

struct TnsFault {
    std::filesystem::path file;
    int line = 0;  // 0: the file as a whole
    std::string reason;
};

struct TnsAliases {
    // In the order the files give them, each name once (names compare
    // without regard to case, as the client's do; the first spelling stays).
    std::vector<std::string> names;
    std::filesystem::path file;     // the tnsnames.ora read; empty when none was found
    std::optional<TnsFault> fault;  // the first malformed file met
};

// Where the client looks for tnsnames.ora: $TNS_ADMIN alone when it is set;
// else the client directory's network/admin, then $ORACLE_HOME's.
std::vector<std::filesystem::path> tns_admin_directories(std::string_view tns_admin,
                                                         const OracleClientSettings& settings);

// The aliases of the first tnsnames.ora found in directories, and of the
// files its IFILE entries name (each file read once, so a loop ends; a file
// that is missing or no regular file is skipped; a relative path is taken
// from the directory of the file that names it). A malformed file counts up
// to its fault; the files that include it go on after it.
TnsAliases read_tns_aliases(const std::vector<std::filesystem::path>& directories);

// As the client of this process finds them: $TNS_ADMIN from its environment.
TnsAliases read_tns_aliases(const OracleClientSettings& settings);

// A file larger than this is not read.
inline constexpr std::uintmax_t kTnsFileLimit = 16u << 20;

}  // namespace nuvra::db
