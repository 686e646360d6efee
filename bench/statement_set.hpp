#pragma once
// The logon's statements as one set, sent two ways to the same server file:
// through the library's transaction on a local-server session, and straight
// to SQLite on a plain connection (translated once as the session does,
// prepared and stepped with its own session row, the dictionary views plain
// views of what fills them: no authorizer, no rights, no conversion into
// targets). Each run checks every statement's outcome: the
// row is found where the benchmark's account has one, and only there.
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "db/local/oracle_functions.hpp"
#include "db/transaction.hpp"

namespace nuvra::bench {

inline constexpr long kStatementSetSize = 10;

// Runs the set once through t, connected as the benchmark's user: nullopt,
// or what went wrong.
std::optional<std::string> run_statement_set(db::Transaction& t);

class PlainStatementSet {
  public:
    // Opens the server file and records a session of user in it.
    PlainStatementSet(const std::filesystem::path& server_file, const std::string& user);
    ~PlainStatementSet();  // ends the session
    PlainStatementSet(const PlainStatementSet&) = delete;
    PlainStatementSet& operator=(const PlainStatementSet&) = delete;

    // Why the connection could not be made; empty when it was.
    const std::string& problem() const { return problem_; }
    // Runs the set once: nullopt, or what went wrong.
    std::optional<std::string> run();

  private:
    sqlite3* db_ = nullptr;
    std::string problem_;
    db::SessionContext context_;
    std::string session_id_;
    std::vector<std::string> sql_;
};

}  // namespace nuvra::bench
