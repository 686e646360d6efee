#pragma once
// The connect time-out handed to the Oracle client itself, in the connect
// identifier: the client then ends a connect to a host that does not answer
// on its own instead of waiting for the network to give up.
#include <string>
#include <string_view>

namespace nuvra::db {

// identifier with the time-out (seconds; 0 or less adds nothing) in the form
// the client reads there:
//  - EZConnect: "?connect_timeout=N&transport_connect_timeout=N", joined
//    with "&" to parameters of its own;
//  - a descriptor: "(CONNECT_TIMEOUT=N)(TRANSPORT_CONNECT_TIMEOUT=N)" at the
//    start of each DESCRIPTION.
// A parameter the identifier sets already keeps its value. A TNS alias and
// the empty identifier (the client's default database) stay as they are:
// their time-outs live in tnsnames.ora and sqlnet.ora.
std::string with_client_timeout(std::string_view identifier, int seconds);

}  // namespace nuvra::db
