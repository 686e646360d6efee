#pragma once
// The global function with which the host checks a connected slot's server
// objects against the client's version.
#include "logon/w_logon.hpp"

namespace nuvra::version {

// aw_logon: a logon window whose ii_trans_index names a connected slot; its
// sle_usrid text and i_option are read. Returns 1 when the connection may be
// used, 0 when it must not, -1 when the installation window reported "failed".
int fn_version_validation(logon::w_logon& aw_logon);

}  // namespace nuvra::version
