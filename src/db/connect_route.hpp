#pragma once
// Where a connect string leads: a local server when it names one, else the
// Oracle client, which gets it as typed so that every form a client accepts
// works (TNS aliases, EZConnect with several hosts or parameters, tcps://,
// IPv6 in brackets, descriptors).
#include <filesystem>
#include <string>
#include <string_view>

namespace nuvra::db {

struct ConnectRoute {
    enum class Target { Local, Client, Refused };
    Target target = Target::Refused;
    // Local: the server's name. Client: the connect identifier, empty for
    // the client's default database.
    std::string identifier;
};

// server_name as the transaction's ServerName: one leading "@" and the
// blanks around the rest are dropped. An empty string means the client's
// default database: $TWO_TASK, else $ORACLE_SID, which may name a local server.
ConnectRoute route_connect_string(std::string_view server_name,
                                  const std::filesystem::path& local_servers);

}  // namespace nuvra::db
