#include "db/interface_registry.hpp"

#include <array>
#include <cctype>

#include "db/local/local_interface.hpp"
#include "db/local/local_server_file.hpp"
#include "db/oracle/oracle_client_interface.hpp"
#include "db/oracle_errors.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

constexpr std::array<std::string_view, 4> kOracleInterfaces{"O73", "O72", "O71", "OR7"};

// Characters of a connect identifier the Oracle client takes: a TNS alias,
// EZConnect ([//]host[:port][/service[:server][/instance]], IPv6 in brackets).
bool address_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
           c == ':' || c == '/' || c == '[' || c == ']';
}

// Strings that reach neither the local engine nor the client: nothing, path
// tricks, and text no connect identifier holds. A descriptor "(DESCRIPTION=...)"
// is passed on whole.
bool refused(std::string_view name) {
    if (name.empty()) return true;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return true;
    if (name.starts_with('(')) return false;
    if (name.find("..") != std::string_view::npos) return true;
    if (name.starts_with('.')) return true;
    if (name.starts_with('/') && !name.starts_with("//")) return true;
    for (const char c : name)
        if (!address_char(c)) return true;
    return false;
}

// Where a connection goes: a local server when one of that name exists, the
// Oracle client for anything else, so the same dialog reaches both.
class Router final : public Interface {
  public:
    Router(std::string dbms, const std::filesystem::path& servers, LocalInterface& local,
           OracleClientInterface& client)
        : dbms_(std::move(dbms)), servers_(servers), local_(local), client_(client) {}

    std::expected<std::unique_ptr<Session>, DbError> connect(const ConnectRequest& r) override {
        std::string_view name = r.server_name;
        if (name.starts_with('@')) name.remove_prefix(1);
        if (refused(name)) return std::unexpected(ora::unresolved_identifier());
        std::error_code ec;
        if (const auto file = server_file(servers_, name);
            file && std::filesystem::is_regular_file(*file, ec))
            return local_.connect(r);
        auto library = client_.library();
        if (library) return client_.connect(r);
        const std::string why = library.error().summary();
        // A plain name may be a mistyped local server as well as a TNS alias.
        if (valid_server_name(name)) {
            DbError error = ora::unresolved_identifier();
            error.text += "\nOracle client cannot be loaded: " + why;
            return std::unexpected(error);
        }
        return std::unexpected(DbError{kInterfaceNotLoaded,
                                       "Oracle client cannot be loaded for " + dbms_ + ": " + why});
    }

  private:
    std::string dbms_;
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
        routers_.emplace(std::string(id), std::make_unique<Router>(std::string(id), local_servers_,
                                                                   *local_, *oracle_client_));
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
