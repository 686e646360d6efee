// Takes a connection slot down again and repairs the host's slot numbers.
#include "logon/w_logon.hpp"
#include "session/current_connection.hpp"

namespace nuvra::logon {

void w_logon::wf_disconnect(int ai_trans_index) {
    session::Globals& g = env.g;

    // A number that names no slot takes nothing down and never grows the array.
    const bool names_slot =
        ai_trans_index >= 1 && ai_trans_index <= g.g_connection_array.UpperBound();
    if (names_slot) {
        session::s_instance& slot = g.g_connection_array.at(ai_trans_index);
        if (slot.t_sqlca) slot.t_sqlca->Disconnect();
        slot.t_sqlca.reset();
    }
    g.gb_successful_connect = false;
    if (names_slot) {
        g.g_connection_array.at(ai_trans_index).b_connected = false;
        if (ai_trans_index == ii_trans_index) restore_kept_slot();
    }
    g.gi_default_trans_index = ii_existing_trans_index;

    if (g.gi_connections < 1) {
        env.host.f_set_menu_status("disconnected");
        if (env.host.w_switch_connection_is_valid()) env.host.w_switch_connection_close();
        return;
    }

    const long upper = g.g_connection_array.UpperBound();
    g.gi_default_trans_index = static_cast<int>(upper);
    for (long i = upper; i >= 1; --i) {
        if (g.g_connection_array.get(i).b_connected.value_or(false)) {
            g.gi_default_trans_index = static_cast<int>(i);
            break;
        }
    }
    if (env.host.w_switch_connection_is_valid())
        env.host.w_switch_connection_ue_build_instance_list();
}

void w_logon::restore_kept_slot() {
    if (!i_kept_slot) return;
    session::s_instance& slot = env.g.g_connection_array.at(ii_trans_index);
    if (slot.t_sqlca && slot.t_sqlca != i_kept_slot->t_sqlca) slot.t_sqlca->Disconnect();
    slot = std::move(*i_kept_slot);
    i_kept_slot.reset();
}

void w_logon::settle_current_connection(bool cancelled) {
    const std::string current = session::settle_current_connection(env.g);
    env.services.SetMicroHelp(cancelled ? "Connect cancelled. " + current : current);
}

}  // namespace nuvra::logon
