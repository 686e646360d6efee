// The last stretch of Connect: accept only registered users, DBAs and holders
// of the workbench role, prepare the session, count it and close with 1.
#include "connect/stretches.hpp"
#include "runtime/strings.hpp"
#include "session/library_statements.hpp"

namespace nuvra::connect {
namespace {

constexpr const char* unauthorized_title = "Unauthorized User Account";
constexpr long buffer_too_small = 1003;

bool refuse(logon::w_logon& w, cb_ok_locals& l) {
    w.wf_disconnect(w.ii_trans_index);
    w.env.services.SetPointer(l.oldpointer);
    w.sle_usrid.SetFocus();
    return false;
}

// Reads the advisor's version text: the part from "v" up to " created".
void read_advisor_version(session::Globals& g, cb_ok_locals& l) {
    g.gs_orbil_version = runtime::Space(50);
    l.ll_status = g.gnv_orbil->orbilgetversion(l.ll_strlen, g.gs_orbil_version);
    if (l.ll_status == buffer_too_small) {
        l.ll_strlen = runtime::Abs(l.ll_strlen);
        g.gs_orbil_version = runtime::Space(l.ll_strlen);
        l.ll_status = g.gnv_orbil->orbilgetversion(l.ll_strlen, g.gs_orbil_version);
    }
    if (l.ll_status == 0) {
        l.ll_substrpos = runtime::Pos(g.gs_orbil_version, "v");
        l.ll_endstrpos = runtime::Pos(g.gs_orbil_version, " created");
        g.gs_orbil_version =
            runtime::Mid(g.gs_orbil_version, l.ll_substrpos, l.ll_endstrpos - l.ll_substrpos);
    } else {
        g.gs_orbil_version = "";
    }
}

}  // namespace

bool authorize_and_finish(logon::w_logon& w, cb_ok_locals& l) {
    auto& g = w.env.g;
    auto& host = w.env.host;
    auto& services = w.env.services;
    auto& slot = g.g_connection_array.at(w.ii_trans_index);
    const auto transaction = slot.t_sqlca;
    auto& t = *transaction;

    slot.ul_oraclelda = t.DBHandle();

    t.SelectInto(session::statements::registered_user, {slot.s_session_audit_id},
                 {&slot.l_internal_user_id});
    if (t.SQLCode != 0 || !slot.l_internal_user_id) {
        if (l.lb_dba_user) {
            slot.l_internal_user_id = 0;
        } else {
            services.MessageBox(
                unauthorized_title,
                "This user account lacks the proper privileges to use " + g.g_product_name + "!");
            return refuse(w, l);
        }
    }

    if (!l.lb_dba_user) {
        l.ls_role = "NO";
        t.SelectInto(session::statements::workbench_role, {&l.ls_nuvra_hint_dummy, &l.ls_role});
        if (l.ls_role == "NO") {
            services.MessageBox(unauthorized_title,
                                "This user account must be granted the \n"
                                "NUVRA_USER role in order to use " +
                                    g.g_product_name + ".");
            return refuse(w, l);
        }
    }

    if (host.w_switch_connection_is_valid()) {
        services.Post([&host] {
            if (host.w_switch_connection_is_valid())
                host.w_switch_connection_ue_build_instance_list();
        });
    }

    l.sql = session::statements::timed_statistics;
    t.ExecuteImmediate(l.sql);

    host.fn_get_preferences(w.ii_trans_index);
    host.f_set_menu_status(slot.b_batch_install_enabled.value_or(false) ? "showbatch"
                                                                        : "hidebatch");

    g.gi_connections += 1;
    g.gi_default_trans_index = w.ii_trans_index;

    if (g.gi_connections == 1) {
        g.gi_active_trans_index = g.gi_default_trans_index;
        g.gnv_orbil = host.create_u_orbil();
        l.ll_status = host.fn_orbil_startup();
        if (l.ll_status == 0 && g.gnv_orbil) read_advisor_version(g, l);
    }

    // The connection the kept slot held before stays open beside the new one.
    if (w.i_kept_slot) {
        if (w.i_kept_slot->t_sqlca && w.i_kept_slot->t_sqlca->IsConnected())
            g.replaced_transactions.keep(w.ii_trans_index, w.i_kept_slot->t_sqlca);
        w.i_kept_slot.reset();
    }

    g.gb_instance_list_changed = true;
    w.CloseWithReturn(g.message, 1);
    return true;
}

}  // namespace nuvra::connect
