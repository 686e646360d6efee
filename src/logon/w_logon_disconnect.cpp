// Takes a connection slot down again and repairs the host's slot numbers.
#include "logon/w_logon.hpp"
#include "session/current_connection.hpp"

namespace nuvra::logon {

void w_logon::wf_disconnect(int ai_trans_index) {
    session::Globals& g = env.g;
    g.gb_successful_connect = false;
    // The slot this logon kept aside comes back; the default slot is the one
    // from before this logon, or the highest connected one.
    if (!g.g_connection_array.release(ai_trans_index, ii_existing_trans_index)) {
        env.host.set_menu_status("disconnected");
        if (env.host.connection_list_open()) env.host.close_connection_list();
        return;
    }
    if (env.host.connection_list_open()) env.host.rebuild_connection_list();
}

void w_logon::settle_current_connection(bool cancelled) {
    const std::string current = session::settle_current_connection(env.g);
    env.services.SetMicroHelp(cancelled ? "Connect cancelled. " + current : current);
}

}  // namespace nuvra::logon
