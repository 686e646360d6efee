// The events of the Connect dialog's controls other than Connect.
#include "logon/find_instance.hpp"
#include "logon/w_logon.hpp"

namespace nuvra::logon {

void w_logon::ddlb_instance_selectionchanged(int /*index*/) {
    session::Globals& g = env.g;
    const int index1 = find_instance(ddlb_instance, ddlb_instance.text());
    if (index1 < 1 || index1 > g.g_connect().UpperBound()) return;

    sle_server.set_text(g.g_connect().get(index1));
    // Every remembered instance has its user and password, if only "".
    if (!g.g_user().get(index1).empty()) sle_usrid.set_text(g.g_user().get(index1));
    if (!g.g_passwrd().get(index1).empty()) sle_passwd.set_text(g.g_passwrd().get(index1));
    g.g_instance_index = index1;
}

void w_logon::getfocus(runtime::Control& control) {
    if (&control == &sle_usrid || &control == &sle_server || &control == &sle_passwd)
        control.SelectText(1, static_cast<int>(control.text().size()));
}

void w_logon::cb_1_clicked() {
    env.services.ShowHelp(env.host.main_window_handle(), env.host.help_file(), 1, 2105);
}

void w_logon::cb_define_clicked() {
    session::LogonHost& host = env.host;
    env.services.Post([&host] { host.open_instance_setup(); });
    cb_cancel_clicked();
}

void w_logon::cb_cancel_clicked() {
    if (env.g.gi_connections() < 1) env.host.set_menu_status("disconnected");
    CloseWithReturn(env.g.message, -1);
}

}  // namespace nuvra::logon
