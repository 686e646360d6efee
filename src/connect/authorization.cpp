// The last step of Connect: accept only registered users, DBAs and holders of
// the workbench role, prepare the session, count it and close with 1.
#include "connect/connect_sequence.hpp"
#include "runtime/strings.hpp"
#include "session/library_statements.hpp"

namespace nuvra::connect {
namespace {

constexpr const char* unauthorized_title = "Unauthorized User Account";

// Reads the advisor's version text: the part from "v" up to " created".
void read_advisor_version(session::Globals& g) {
    long length = 0;
    g.gs_orbil_version = runtime::Space(50);
    long status = g.gnv_orbil->orbilgetversion(length, g.gs_orbil_version);
    if (status == session::u_orbil::kBufferTooSmall) {
        length = runtime::Abs(length);
        g.gs_orbil_version = runtime::Space(length);
        status = g.gnv_orbil->orbilgetversion(length, g.gs_orbil_version);
    }
    if (status == 0) {
        const long from = runtime::Pos(g.gs_orbil_version, "v");
        const long to = runtime::Pos(g.gs_orbil_version, " created");
        g.gs_orbil_version = runtime::Mid(g.gs_orbil_version, from, to - from);
    } else {
        g.gs_orbil_version = "";
    }
}

}  // namespace

bool ConnectSequence::authorize_and_finish(const Connected& c, bool dba) {
    auto& g = w_.env.g;
    auto& host = w_.env.host;
    auto& services = w_.env.services;
    auto& slots = g.g_connection_array;
    auto& slot = slots.at(c.slot);
    const auto transaction = slot.t_sqlca;
    auto& t = *transaction;

    slot.ul_oraclelda = t.DBHandle();

    t.SelectInto(session::statements::registered_user, {slot.s_session_audit_id},
                 {&slot.l_internal_user_id});
    if (t.SQLCode != 0 || !slot.l_internal_user_id) {
        if (dba) {
            slot.l_internal_user_id = 0;
        } else {
            services.MessageBox(
                unauthorized_title,
                "This user account lacks the proper privileges to use " + g.g_product_name + "!");
            return refuse(c);
        }
    }

    if (!dba) {
        std::string hint_dummy, role = "NO";
        t.SelectInto(session::statements::workbench_role, {&hint_dummy, &role});
        if (role == "NO") {
            services.MessageBox(unauthorized_title,
                                "This user account must be granted the \n"
                                "NUVRA_USER role in order to use " +
                                    g.g_product_name + ".");
            return refuse(c);
        }
    }

    if (host.connection_list_open()) {
        services.Post([&host] {
            if (host.connection_list_open()) host.rebuild_connection_list();
        });
    }

    t.ExecuteImmediate(session::statements::timed_statistics);

    host.load_preferences(c.slot);
    host.set_menu_status(slots.at(c.slot).b_batch_install_enabled.value_or(false) ? "showbatch"
                                                                                  : "hidebatch");

    if (slots.commit(c.slot)) {
        g.gnv_orbil = host.create_advisor();
        if (host.start_advisor() == 0 && g.gnv_orbil) read_advisor_version(g);
    }

    g.gb_instance_list_changed = true;
    w_.CloseWithReturn(g.message, 1);
    return true;
}

}  // namespace nuvra::connect
