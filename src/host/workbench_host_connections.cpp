// Switching between and disconnecting the open connections.
#include "host/workbench_host.hpp"

namespace nuvra::host {
namespace {

bool is_connected(const session::s_instance& slot) {
    return slot.b_connected.value_or(false) && slot.t_sqlca && slot.t_sqlca->IsConnected();
}

int highest_connected(const session::Globals& g) {
    for (long i = g.g_connection_array.UpperBound(); i >= 1; --i)
        if (is_connected(g.g_connection_array.get(i))) return static_cast<int>(i);
    return 0;
}

}  // namespace

bool WorkbenchHost::switch_connection(int trans_index) {
    const auto slot = g_.g_connection_array.get(trans_index);
    if (!is_connected(slot)) return false;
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
    if (trans_index < 1 || !is_connected(g_.g_connection_array.get(trans_index))) return false;
    session::s_instance& slot = g_.g_connection_array.at(trans_index);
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
    if (remaining == 0) {
        g_.gi_connections = 0;
        f_set_menu_status("disconnected");
        services_.SetMicroHelp("Not connected.");
        switch_connection_.close();
    } else if (switch_connection_.is_valid()) {
        switch_connection_.ue_build_instance_list();
    }
    ui_.connections_changed();
}

void WorkbenchHost::disconnect_all() {
    for (long i = g_.g_connection_array.UpperBound(); i >= 1; --i) disconnect(static_cast<int>(i));
    for (auto& t : g_.replaced_transactions)
        if (t) t->Disconnect();
    g_.replaced_transactions.clear();
}

}  // namespace nuvra::host
