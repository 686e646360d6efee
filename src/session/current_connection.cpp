#include "session/current_connection.hpp"

namespace nuvra::session {

std::string settle_current_connection(Globals& g) {
    const int current = g.g_connection_array.settle_active();
    if (current == 0) return "Not connected.";
    const db::Transaction& t = *g.g_connection_array.at(current).t_sqlca;
    return t.Database + " " + t.ServerName + " is now current.";
}

}  // namespace nuvra::session
