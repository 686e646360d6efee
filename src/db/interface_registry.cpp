#include "db/interface_registry.hpp"

#include <array>

#include "db/local_interface.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

constexpr std::array<std::string_view, 4> kOracleInterfaces{"O73", "O72", "O71", "OR7"};

// Where a connection goes. Every connect string names a local server for now;
// a real Oracle client would take the strings that are not local servers.
class Router final : public Interface {
public:
    explicit Router(const std::filesystem::path& servers) : local_(servers) {}
    std::expected<std::unique_ptr<Session>, DbError> connect(const ConnectRequest& r) override {
        return local_.connect(r);
    }

private:
    LocalInterface local_;
};

}  // namespace

InterfaceRegistry::InterfaceRegistry(std::filesystem::path local_servers)
    : local_servers_(std::move(local_servers)), router_(std::make_unique<Router>(local_servers_)) {}

InterfaceRegistry::~InterfaceRegistry() = default;

std::expected<Interface*, std::string> InterfaceRegistry::load(const std::string& dbms) {
    if (const auto it = unloadable_.find(upper(dbms)); it != unloadable_.end())
        return std::unexpected("Database interface '" + dbms + "' cannot be loaded: " +
                               it->second);
    for (const auto id : kOracleInterfaces)
        if (id == upper(dbms)) return router_.get();
    return std::unexpected("Database interface '" + dbms +
                           "' cannot be loaded: no such interface is installed");
}

void InterfaceRegistry::mark_unloadable(const std::string& dbms, std::string reason) {
    unloadable_[upper(dbms)] = std::move(reason);
}

}  // namespace nuvra::db
