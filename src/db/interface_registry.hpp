#pragma once
// Maps DBMS identifiers ("O73", "O72", "O71", "OR7") to database interfaces.
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "db/interface.hpp"

namespace nuvra::db {

class InterfaceRegistry {
public:
    // local_servers: the directory that holds the local servers' files.
    explicit InterfaceRegistry(std::filesystem::path local_servers);
    ~InterfaceRegistry();

    // The interface for an identifier, or why it cannot be loaded.
    std::expected<Interface*, std::string> load(const std::string& dbms);

    // For tests: make an identifier one whose interface cannot be loaded.
    void mark_unloadable(const std::string& dbms, std::string reason);

    const std::filesystem::path& local_servers() const { return local_servers_; }

private:
    std::filesystem::path local_servers_;
    std::map<std::string, std::string> unloadable_;
    std::unique_ptr<Interface> router_;
};

}  // namespace nuvra::db
