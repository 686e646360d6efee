#include "session/current_connection.hpp"

namespace nuvra::session {

bool slot_is_connected(const Globals& g, int trans_index) {
    const s_instance slot = g.g_connection_array.get(trans_index);
    return slot.b_connected.value_or(false) && slot.t_sqlca && slot.t_sqlca->IsConnected();
}

std::string settle_current_connection(Globals& g) {
    int current = 0;
    if (slot_is_connected(g, g.gi_active_trans_index))
        current = g.gi_active_trans_index;
    else if (slot_is_connected(g, g.gi_default_trans_index))
        current = g.gi_default_trans_index;
    else
        for (long i = g.g_connection_array.UpperBound(); i >= 1 && current == 0; --i)
            if (slot_is_connected(g, static_cast<int>(i))) current = static_cast<int>(i);
    g.gi_active_trans_index = current;
    if (current == 0) return "Not connected.";
    const db::Transaction& t = *g.g_connection_array.get(current).t_sqlca;
    return t.Database + " " + t.ServerName + " is now current.";
}

}  // namespace nuvra::session
