#pragma once
// A session that stands on the Oracle client: its handles, the statements it
// runs, and the client's diagnostic records.
#include <memory>
#include <optional>
#include <string>

#include "db/interface.hpp"
#include "db/oracle/oci_result.hpp"
#include "db/oracle/oracle_client_library.hpp"

namespace nuvra::db {

// The handles of one connection. Freeing the environment frees every handle
// made under it.
struct OciHandles {
    oci::OCIEnv* env = nullptr;
    oci::OCIError* err = nullptr;
    oci::OCIError* break_err = nullptr;  // the break runs on another thread than the call it ends
    oci::OCIServer* server = nullptr;
    oci::OCISvcCtx* svc = nullptr;
    oci::OCISession* session = nullptr;
};

// The first diagnostic record of a handle, if it has one.
std::optional<OciDiagnostic> oci_diagnostic(const oci::Api& api, void* handle, oci::ub4 type);

// A logged-on connection becomes a session, which from then on owns the
// handles; warning is the server's text of a logon that stood with information.
std::unique_ptr<Session> make_oci_session(std::shared_ptr<const OracleClientLibrary> library,
                                          const OciHandles& handles, std::string warning);

}  // namespace nuvra::db
