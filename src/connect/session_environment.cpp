// The second stretch of Connect: describe the new session, remember the logon
// and switch the host into the connected state.
#include "connect/stretches.hpp"
#include "runtime/profile.hpp"
#include "runtime/strings.hpp"
#include "session/library_statements.hpp"

namespace nuvra::connect {
namespace {

namespace statements = session::statements;

constexpr long table_or_view_missing = 942;

struct Release {
    const char* text;
    double number;
};
constexpr Release releases[] = {
    {" 7.0", 7.0}, {" 7.1", 7.1}, {" 7.2", 7.2}, {" 7.3", 7.3}, {" 8.0", 8.0}};

double release_number(const std::string& banner) {
    for (const auto& release : releases)
        if (runtime::Pos(banner, release.text) > 0) return release.number;
    return 7.3;
}

// Remembers (or forgets) the user ID and password of the chosen instance.
void remember_user(logon::w_logon& w, cb_ok_locals& l) {
    auto& g = w.env.g;
    const int n = g.g_instance_index;
    // Only under the entry the list shows: when the remembered instance was not
    // found, n names some other instance whose logon must stay as it is.
    if (n < 1 || n > g.g_instance_nbr || g.g_instance.get(n) != w.ddlb_instance.text()) return;
    const std::string user_key = "user_" + runtime::String(n);
    const std::string password_key = "passwrd_" + runtime::String(n);
    if (w.cbx_1.checked()) {
        g.g_user.set(n, w.sle_usrid.text());
        g.g_passwrd.set(n, w.sle_passwd.text());
        runtime::SetProfileString(g.ini_path(), "instance", user_key, w.sle_usrid.text());
        l.scrambled = w.env.host.fn_scramble(w.sle_passwd.text(), g.scramble_code);
        runtime::SetProfileString(g.ini_path(), "instance", password_key, l.scrambled);
    } else {
        g.g_user.set(n, "");
        g.g_passwrd.set(n, "");
        runtime::SetProfileString(g.ini_path(), "instance", user_key, "");
        l.scrambled = "";
        runtime::SetProfileString(g.ini_path(), "instance", password_key, l.scrambled);
    }
}

}  // namespace

bool session_environment(logon::w_logon& w, cb_ok_locals& l) {
    auto& g = w.env.g;
    auto& services = w.env.services;
    const int index = w.ii_trans_index;
    auto& slot = g.g_connection_array.at(index);
    // Held here: a refusal below destroys the slot's transaction.
    const auto transaction = slot.t_sqlca;
    auto& t = *transaction;

    g.gb_successful_connect = true;
    w.ii_existing_trans_index = g.gi_default_trans_index;
    g.gi_default_trans_index = index;
    g.gi_active_trans_index = index;

    t.SelectInto(statements::database_name, {&l.ls_nuvra_hint_dummy, &slot.s_database_name,
                                             &slot.s_session_audit_id, &l.connect_date});
    if (!slot.s_database_name || runtime::Trim(*slot.s_database_name).empty())
        t.SelectInto(statements::database_name_from_database,
                     {&l.ls_nuvra_hint_dummy, &slot.s_database_name, &slot.s_session_audit_id,
                      &l.connect_date});
    if (t.SQLCode != 0) slot.s_database_name = "default";

    services.SetMicroHelp("Preparing environment...");
    slot.b_connected = true;
    slot.s_userid = w.sle_usrid.text();
    services.SetMicroHelp(t.Database + " " + t.ServerName + " is now current.");

    runtime::SetProfileString(g.ini_path(), "Logon", "DataBase", w.ddlb_instance.text());
    runtime::SetProfileString(g.ini_path(), "Logon", "ServerString", w.sle_server.text());
    remember_user(w, l);

    t.SelectInto(statements::dba_role, {&l.ls_nuvra_hint_dummy, &slot.s_isdba});
    if (slot.s_isdba == "YES") l.lb_dba_user = true;

    t.SelectInto(statements::version_synonym, {&l.ls_nuvra_hint_dummy, &l.ls_nuvra_version});
    if (t.SQLCode != 0) l.ls_nuvra_version = "Not Found";
    t.SelectInto(statements::base_version_synonym,
                 {&l.ls_nuvra_hint_dummy, &l.ls_nuvra_base_version});
    if (t.SQLCode != 0) l.ls_nuvra_base_version = "Not Found";

    t.SelectInto(statements::banner, {&l.ls_nuvra_hint_dummy, &slot.s_version_name, &l.banner});
    if (t.SQLDBCode == table_or_view_missing) {
        slot.s_version_name = "ORACLE6";
        slot.dbl_version_number = 6.0;
    } else {
        slot.dbl_version_number = release_number(l.banner);
    }

    if (t.SQLDBCode == table_or_view_missing) {
        services.MessageBox(g.g_product_name + " Logon Error",
                            "Insufficient Privilege !\nEither the user is not defined as a Nuvra "
                            "user,\nor lacks the required privileges.");
        w.wf_disconnect(index);
        services.SetPointer(l.oldpointer);
        w.sle_usrid.SetFocus();
        return false;
    }

    t.SelectInto(statements::block_size, {&l.ls_nuvra_hint_dummy, &slot.l_block_size});
    if (t.SQLCode != 0 || !slot.l_block_size || *slot.l_block_size == 0) slot.l_block_size = 2;

    t.SelectInto(statements::multiblock_read_count,
                 {&l.ls_nuvra_hint_dummy, &slot.l_multiblock_read_count});
    // A null count fetched without error stays null.
    if (t.SQLCode != 0 || slot.l_multiblock_read_count == 0L) slot.l_multiblock_read_count = 8;

    w.env.host.f_set_menu_status("connected");
    return true;
}

}  // namespace nuvra::connect
