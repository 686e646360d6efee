#include "db/interface_registry.hpp"

#include <array>

#include "db/connect_route.hpp"
#include "db/local/local_interface.hpp"
#include "db/local/local_server_file.hpp"
#include "db/no_client_message.hpp"
#include "db/oracle/oracle_client_interface.hpp"
#include "db/oracle_errors.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

constexpr std::array<std::string_view, 4> kOracleInterfaces{"O73", "O72", "O71", "OR7"};

// Where a connection goes: a local server when one of that name exists, the
// Oracle client for anything else, so the same dialog reaches both.
class Router final : public Interface {
  public:
    Router(const std::filesystem::path& servers, LocalInterface& local,
           OracleClientInterface& client)
        : servers_(servers), local_(local), client_(client) {}

    std::expected<std::unique_ptr<Session>, DbError> connect(const ConnectRequest& r) override {
        const ConnectRoute route = route_connect_string(r.server_name, servers_);
        if (route.target == ConnectRoute::Target::Refused)
            return std::unexpected(ora::unresolved_identifier());
        ConnectRequest request = r;
        // One "@" in front, which each interface drops: the identifier itself
        // reaches it as routed.
        request.server_name = "@" + route.identifier;
        if (route.target == ConnectRoute::Target::Local) return local_.connect(request);
        auto library = client_.library();
        if (library) return client_.connect(request);
        const std::string why = no_client_message(library.error());
        // A plain name may be a mistyped local server as well as a TNS alias.
        if (valid_server_name(route.identifier)) {
            DbError error = ora::unresolved_identifier();
            error.text += "\n" + why;
            return std::unexpected(error);
        }
        return std::unexpected(DbError{kInterfaceNotLoaded, why});
    }

  private:
    std::filesystem::path servers_;
    LocalInterface& local_;
    OracleClientInterface& client_;
};

}  // namespace

InterfaceRegistry::InterfaceRegistry(std::filesystem::path local_servers,
                                     OracleClientSettings oracle_client)
    : local_servers_(std::move(local_servers)),
      local_(std::make_unique<LocalInterface>(local_servers_)),
      oracle_client_(std::make_unique<OracleClientInterface>(std::move(oracle_client))) {
    for (const auto id : kOracleInterfaces)
        routers_.emplace(std::string(id),
                         std::make_unique<Router>(local_servers_, *local_, *oracle_client_));
}

InterfaceRegistry::~InterfaceRegistry() = default;

std::expected<Interface*, std::string> InterfaceRegistry::load(const std::string& dbms) {
    if (const auto it = unloadable_.find(upper(dbms)); it != unloadable_.end())
        return std::unexpected("Database interface '" + dbms + "' cannot be loaded: " + it->second);
    if (const auto it = routers_.find(upper(dbms)); it != routers_.end()) return it->second.get();
    return std::unexpected("Database interface '" + dbms +
                           "' cannot be loaded: no such interface is installed");
}

void InterfaceRegistry::mark_unloadable(const std::string& dbms, std::string reason) {
    unloadable_[upper(dbms)] = std::move(reason);
}

const OracleClientSettings& InterfaceRegistry::oracle_client_settings() const {
    return oracle_client_->settings();
}

}  // namespace nuvra::db
