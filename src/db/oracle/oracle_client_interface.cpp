#include "db/oracle/oracle_client_interface.hpp"

#include "db/oracle/client_connect_timeout.hpp"

namespace nuvra::db {

std::expected<std::shared_ptr<const OracleClientLibrary>, ClientLoadFailure>
OracleClientInterface::library() {
    if (!loaded_) {
        auto library = OracleClientLibrary::load(settings_);
        if (library)
            loaded_.emplace(std::shared_ptr<const OracleClientLibrary>(std::move(*library)));
        else
            loaded_.emplace(std::unexpected(std::move(library.error())));
    }
    return *loaded_;
}

std::expected<std::unique_ptr<Session>, DbError> OracleClientInterface::connect(
    const ConnectRequest& request) {
    auto library = this->library();
    if (!library)
        return std::unexpected(DbError{
            kInterfaceNotLoaded, "Oracle client cannot be loaded: " + library.error().summary()});
    std::string database = request.server_name;
    if (database.starts_with('@')) database.erase(0, 1);
    const ParsedLogon parsed = parse_logon_mode(request.log_id);
    OciLogon logon;
    logon.database = with_client_timeout(database, request.connect_timeout);
    // "/" asks for the operating system's credentials: no name, no password.
    logon.external = parsed.user == "/";
    if (!logon.external) {
        logon.user = parsed.user;
        logon.password = request.log_pass;
        logon.new_password = request.new_log_pass;
    }
    logon.mode = parsed.mode;
    return run_oci_logon(*library, std::move(logon), request.cancel, request.connect_timeout,
                         abandoned_);
}

}  // namespace nuvra::db
