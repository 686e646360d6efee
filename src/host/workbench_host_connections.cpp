// Switching between and disconnecting the open connections.
#include "host/workbench_host.hpp"
#include "session/current_connection.hpp"

namespace nuvra::host {
namespace {

int highest_connected(const session::Globals& g) {
    for (long i = g.g_connection_array.UpperBound(); i >= 1; --i)
        if (session::slot_is_connected(g, static_cast<int>(i))) return static_cast<int>(i);
    return 0;
}

}  // namespace

bool WorkbenchHost::switch_connection(int trans_index) {
    if (!session::slot_is_connected(g_, trans_index)) return false;
    const auto slot = g_.g_connection_array.get(trans_index);
    g_.gi_active_trans_index = trans_index;
    g_.gi_default_trans_index = trans_index;
    std::string server = slot.t_sqlca->ServerName;
    if (server.starts_with('@')) server.erase(0, 1);
    services_.SetMicroHelp(slot.s_database_name.value_or("") + " " + server + " is now current.");
    if (switch_connection_.is_valid()) switch_connection_.ue_build_instance_list();
    ui_.connections_changed();
    return true;
}

bool WorkbenchHost::disconnect(int trans_index) {
    if (!session::slot_is_connected(g_, trans_index)) return false;
    session::s_instance& slot = g_.g_connection_array.at(trans_index);
    g_.replaced_transactions.close(trans_index);
    slot.t_sqlca->Disconnect();
    slot.t_sqlca.reset();
    slot.b_connected = false;
    slot.ul_oraclelda = 0;
    repair_after_disconnect(trans_index);
    return true;
}

void WorkbenchHost::repair_after_disconnect(int trans_index) {
    if (g_.gi_connections > 0) --g_.gi_connections;
    const int remaining = highest_connected(g_);
    if (g_.gi_default_trans_index == trans_index || remaining == 0)
        g_.gi_default_trans_index = remaining;
    if (g_.gi_active_trans_index == trans_index || remaining == 0)
        g_.gi_active_trans_index = remaining;
    services_.SetMicroHelp(session::settle_current_connection(g_));
    if (remaining == 0) {
        g_.gi_connections = 0;
        f_set_menu_status("disconnected");
        switch_connection_.close();
    } else if (switch_connection_.is_valid()) {
        switch_connection_.ue_build_instance_list();
    }
    ui_.connections_changed();
}

void WorkbenchHost::disconnect_all() {
    for (long i = g_.g_connection_array.UpperBound(); i >= 1; --i) disconnect(static_cast<int>(i));
    g_.replaced_transactions.close_all();
}

int WorkbenchHost::disconnect_current() {
    const int current = session::slot_is_connected(g_, g_.gi_active_trans_index)
                            ? g_.gi_active_trans_index
                            : g_.gi_default_trans_index;
    return disconnect(current) ? current : 0;
}

}  // namespace nuvra::host
