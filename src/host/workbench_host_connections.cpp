// Switching between and disconnecting the open connections.
#include "host/workbench_host.hpp"
#include "session/current_connection.hpp"

namespace nuvra::host {

bool WorkbenchHost::switch_connection(int trans_index) {
    if (!g_.g_connection_array.is_connected(trans_index)) return false;
    const auto slot = g_.g_connection_array.get(trans_index);
    g_.g_connection_array.make_current(trans_index);
    std::string server = slot.t_sqlca->ServerName;
    if (server.starts_with('@')) server.erase(0, 1);
    services_.SetMicroHelp(slot.s_database_name.value_or("") + " " + server + " is now current.");
    if (switch_connection_.is_valid()) switch_connection_.ue_build_instance_list();
    ui_.connections_changed();
    return true;
}

bool WorkbenchHost::disconnect(int trans_index) {
    if (!g_.g_connection_array.disconnect(trans_index)) return false;
    services_.SetMicroHelp(session::settle_current_connection(g_));
    if (g_.g_connection_array.highest_connected() == 0) {
        set_menu_status("disconnected");
        switch_connection_.close();
    } else if (switch_connection_.is_valid()) {
        switch_connection_.ue_build_instance_list();
    }
    ui_.connections_changed();
    return true;
}

void WorkbenchHost::disconnect_all() {
    for (long i = g_.g_connection_array.UpperBound(); i >= 1; --i) disconnect(static_cast<int>(i));
    g_.g_connection_array.close_replaced();
}

int WorkbenchHost::disconnect_current() {
    const auto& slots = g_.g_connection_array;
    const int current =
        slots.is_connected(slots.active_index()) ? slots.active_index() : slots.default_index();
    return disconnect(current) ? current : 0;
}

}  // namespace nuvra::host
