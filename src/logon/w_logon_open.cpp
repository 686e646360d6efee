// The open event of the Connect dialog.
#include <any>
#include <optional>

#include "logon/find_instance.hpp"
#include "logon/w_logon.hpp"
#include "runtime/profile.hpp"
#include "runtime/strings.hpp"
#include "session/s_logon_params.hpp"
#include "session/tns_alias_offer.hpp"

namespace nuvra::logon {

namespace {

std::optional<session::s_logon_params> take_logon_params(runtime::Message& message) {
    std::optional<session::s_logon_params> params;
    if (const auto* passed = std::any_cast<session::s_logon_params>(&message.PowerObjectParm))
        params = *passed;
    message.PowerObjectParm.reset();
    return params;
}

}  // namespace

void w_logon::open() {
    session::Globals& g = env.g;

    env.host.centre_window(*this);

    const std::optional<session::s_logon_params> lstr_connectinfo = take_logon_params(g.message);

    st_product_name.set_text(g.g_product_name);

    std::string ls_versiondisplay;
    if (g.g_nuvra_version)
        ls_versiondisplay = runtime::String(*g.g_nuvra_version, "##0.0", g.decimal_separator);
    ls_versiondisplay += g.gs_product_release;
    st_product_version.set_text(g.gs_product_status + "Version " + ls_versiondisplay);

    const std::string ini = g.ini_path();
    std::string last_instance;
    if (runtime::FileExists(ini)) {
        last_instance = runtime::ProfileString(ini, "Logon", "Database", "None");
    } else {
        runtime::CreateEmptyFile(ini);
        runtime::SetProfileString(ini, "Logon", "Database", "");
        runtime::SetProfileString(ini, "Logon", "ServerString", "");
    }

    if (g.g_instance_nbr() >= 1) {
        ddlb_instance.ReserveItems(ddlb_instance.items().size() +
                                   static_cast<std::size_t>(g.g_instance_nbr()));
        // The names stay where the remembered list keeps them.
        const runtime::KeptText& names = g.g_instance().kept();
        for (int index = 1; index <= g.g_instance_nbr(); ++index)
            ddlb_instance.AddItem(g.g_instance().view(index), names);

        if (last_instance != "None") {
            const int li_index = g.g_instance_index != 0
                                     ? g.g_instance_index
                                     : find_instance(ddlb_instance, last_instance);
            if (li_index >= 1) {
                ddlb_instance.SelectItem(li_index);
                sle_server.set_text(g.g_connect().get(li_index));
                // Every remembered instance has its user and password, if only "".
                if (!g.g_user().get(li_index).empty()) {
                    cbx_1.set_checked(true);
                    sle_usrid.set_text(g.g_user().get(li_index));
                    sle_passwd.set_text(g.g_passwrd().get(li_index));
                }
                g.g_instance_index = li_index;
            } else {
                g.g_instance_index = 1;
            }
        }
    } else {
        g.g_instance_index = 1;
    }

    // The client's TNS aliases, offered as the person types a connect string.
    sle_server.set_completions(session::offered_tns_aliases(g, env.services));

    sle_usrid.SetFocus();

    if (!lstr_connectinfo) return;

    ii_trans_index = lstr_connectinfo->i_trans_index;
    const std::string& server = lstr_connectinfo->s_server;
    sle_server.set_text(runtime::Left(server, 1) == "@" ? runtime::Mid(server, 2) : server);

    const int li_index = find_instance(ddlb_instance, lstr_connectinfo->s_instance);
    if (li_index >= 1)
        ddlb_instance.SelectItem(li_index);
    else
        ddlb_instance.AddItem(lstr_connectinfo->s_instance);

    if (!lstr_connectinfo->s_username.empty()) sle_usrid.set_text(lstr_connectinfo->s_username);

    const session::s_instance slot = g.g_connection_array.get(ii_trans_index);
    if (slot.b_connected.value_or(false))
        sle_passwd.set_text(slot.t_sqlca ? slot.t_sqlca->LogPass : std::string());
    else
        sle_passwd.SetFocus();
}

}  // namespace nuvra::logon
