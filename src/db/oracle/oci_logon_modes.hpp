#pragma once
// The mode bits an administrative logon sends to the client. OCISessionBegin
// and OCIPasswordChange ask for the same privilege with different bits.
#include "db/logon_mode.hpp"
#include "db/oracle/oci_declarations.hpp"

namespace nuvra::db {

// OCISessionBegin's mode: OCI_DEFAULT, OCI_SYSDBA, ...
oci::ub4 session_begin_mode(LogonMode mode);

// OCIPasswordChange's mode when the call logs on as well: OCI_AUTH with
// OCI_CPW_SYSDBA, ... for an administrative logon.
oci::ub4 password_change_mode(LogonMode mode);

}  // namespace nuvra::db
