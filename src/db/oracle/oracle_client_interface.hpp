#pragma once
// Real Oracle servers through the Oracle Call Interface, the client library
// being opened on first use.
#include <expected>
#include <memory>
#include <optional>

#include "db/interface.hpp"
#include "db/oracle/oci_connect_attempt.hpp"
#include "db/oracle/oracle_client_library.hpp"
#include "db/oracle_error_codes.hpp"

namespace nuvra::db {

using ora::kInterfaceNotLoaded;

class OracleClientInterface final : public Interface {
  public:
    explicit OracleClientInterface(OracleClientSettings settings)
        : settings_(std::move(settings)) {}

    // The client library, looked for once; later calls give the same outcome.
    std::expected<std::shared_ptr<const OracleClientLibrary>, ClientLoadFailure> library();

    // Logs on with the connect string (without its "@") as the database: a
    // TNS alias, host:port/service or a descriptor. 999 when no client loads.
    // Cancel and the time-out end the wait at once; a connect still blocked
    // in the client then ends on its own thread.
    std::expected<std::unique_ptr<Session>, DbError> connect(const ConnectRequest&) override;

    const OracleClientSettings& settings() const { return settings_; }

  private:
    OracleClientSettings settings_;
    std::optional<std::expected<std::shared_ptr<const OracleClientLibrary>, ClientLoadFailure>>
        loaded_;
    // Declared last: ended first, while the library is still held here.
    AbandonedAttempts abandoned_;
};

}  // namespace nuvra::db
