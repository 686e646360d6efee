#pragma once
// Maps DBMS identifiers ("O73", "O72", "O71", "OR7") to database interfaces.
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "db/interface.hpp"
#include "db/oracle/oracle_client_library.hpp"

namespace nuvra::db {

class LocalInterface;
class OracleClientInterface;

class InterfaceRegistry {
  public:
    // local_servers: the directory that holds the local servers' files.
    // oracle_client: where the Oracle client library is looked for; by
    // default $ORACLE_HOME as this process has it and no directory of the user's.
    explicit InterfaceRegistry(
        std::filesystem::path local_servers,
        OracleClientSettings oracle_client = OracleClientSettings::from_environment());
    ~InterfaceRegistry();

    // The interface for an identifier, or why it cannot be loaded.
    std::expected<Interface*, std::string> load(const std::string& dbms);

    // For tests: make an identifier one whose interface cannot be loaded.
    void mark_unloadable(const std::string& dbms, std::string reason);

    const std::filesystem::path& local_servers() const { return local_servers_; }
    const OracleClientSettings& oracle_client_settings() const;

  private:
    std::filesystem::path local_servers_;
    std::map<std::string, std::string> unloadable_;
    std::unique_ptr<LocalInterface> local_;
    std::unique_ptr<OracleClientInterface> oracle_client_;
    std::map<std::string, std::unique_ptr<Interface>> routers_;
};

}  // namespace nuvra::db
