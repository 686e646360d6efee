#pragma once
// nuvra-server sql SERVER USER: a session on a local server as one account,
// running the statements read from `in` one by one, as that account may.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace nuvra::app {

// A statement ends with ";" at the end of a line or with a line holding only
// "/". Prints rows or the Oracle error of each; 0 when all ran, 1 otherwise.
int run_sql_session(const std::filesystem::path& dir, const std::string& server,
                    const std::string& user, const std::string& password, std::istream& in,
                    std::ostream& out, std::ostream& err);

}  // namespace nuvra::app
