// The first stretch of Connect: choose and clear a slot, give it a fresh
// transaction, and connect through the Oracle interfaces in a fixed order.
#include <cstdint>
#include <memory>

#include "connect/blocking_connect.hpp"
#include "connect/password_change.hpp"
#include "connect/stretches.hpp"
#include "runtime/profile.hpp"
#include "runtime/strings.hpp"

namespace nuvra::connect {
namespace {

// Interfaces tried, in order, after the remembered one could not be loaded.
constexpr const char* fallback_interfaces[] = {"O72", "O73", "O71", "OR7"};
constexpr long interface_not_loaded = 999;
constexpr long kUserCancelled = 1013;  // ORA-01013: how a cancelled connect ends

void reset_slot(session::s_instance& slot) {
    slot.b_batch_install_enabled = false;
    slot.b_use_spacer_stats = false;
    slot.dbl_version_number = 0;
    slot.l_block_size = 0;
    slot.l_full_table_scan_warning_threshold = 0;
    slot.l_internal_user_id = 0;
    slot.l_multiblock_read_count = 0;
    slot.i_repository_instance = 0;
    slot.s_database_name = std::string();
    slot.s_isdba.clear();
    slot.s_session_audit_id.clear();
    slot.s_show_stats.clear();
    slot.s_userid.clear();
    slot.s_version_name.clear();
    // A transaction that is still connected belongs to a connection the
    // person may get back (a failed re-logon on a kept slot): left as it is.
    if (auto& t = slot.t_sqlca; t && !t->IsConnected()) {
        t->AutoCommit = false;
        t->Database.clear();
        t->DBMS.clear();
        t->DBParm.clear();
        t->DBPass.clear();
        t->Lock.clear();
        t->LogID.clear();
        t->LogPass.clear();
        t->ServerName.clear();
    }
}

}  // namespace

bool connect_attempt(logon::w_logon& w, cb_ok_locals& l) {
    auto& g = w.env.g;
    auto& services = w.env.services;

    services.SetMicroHelp("Connecting...");

    // The lowest-numbered slot that is not connected; a null mark counts as in use.
    for (l.li_element = 1; l.li_element <= g.g_connection_array.UpperBound(); ++l.li_element) {
        auto& slot = g.g_connection_array.at(l.li_element);
        if (slot.b_connected == false) {
            reset_slot(slot);
            w.ii_trans_index = l.li_element;
            break;
        }
    }
    // A slot number from outside that names no slot and is not the next one
    // is not followed: the array never grows by more than one slot.
    const long upper = g.g_connection_array.UpperBound();
    w.i_kept_slot.reset();
    if (w.ii_trans_index < 1 || w.ii_trans_index > upper + 1) {
        w.ii_trans_index = static_cast<int>(upper) + 1;
    } else if (l.li_element > upper && w.ii_trans_index <= upper) {
        // Kept from the open event: cleared like any other slot, but kept as
        // it was so that a failed attempt gives the person back the connection.
        auto& kept = g.g_connection_array.at(w.ii_trans_index);
        g.replaced_transactions.close(w.ii_trans_index);
        w.i_kept_slot = kept;
        reset_slot(kept);
    }

    // A fresh transaction on every attempt. One that is still connected is
    // not ours to take down here.
    auto& slot = g.g_connection_array.at(w.ii_trans_index);
    slot.t_sqlca = std::make_shared<db::Transaction>(*g.db_interfaces);

    if (w.sle_usrid.text().empty()) {
        services.MessageBox(g.g_product_name + " Connect Error", "Enter a valid username");
        w.restore_kept_slot();
        return false;
    }

    l.oldpointer = services.SetPointer(runtime::Pointer::HourGlass);
    w.i_version = runtime::ProfileString(g.ini_path(), "Logon", "orawin", "O73");

    // Held here: a failure below may put the kept slot's own transaction back.
    const auto transaction = slot.t_sqlca;
    auto& t = *transaction;
    t.DBMS = w.i_version.empty() ? "O73" : w.i_version;
    const std::string& server = w.sle_server.text();
    t.ServerName = runtime::Left(server, 1) != "@" ? "@" + server : server;
    t.LogID = w.sle_usrid.text();
    t.LogPass = w.sle_passwd.text();
    t.Database = w.ddlb_instance.text();
    t.DBParm = "";
    t.ConnectTimeout = connect_timeout_setting(g.ini_path());

    l.li_connect_result = w.wf_connect(t.DBMS);
    for (const char* dbms : fallback_interfaces) {
        if (l.li_connect_result != interface_not_loaded) break;
        l.li_connect_result = w.wf_connect(dbms);
    }

    if (t.SQLDBCode == kPasswordExpired) change_expired_password(w, t);

    services.SetPointer(runtime::Pointer::HourGlass);

    if (t.SQLDBCode != 0) {
        // Read first: giving a kept slot back takes this transaction down,
        // which clears what the server said.
        const std::string returned = "The following message was returned:\n" +
                                     runtime::String(t.SQLDBCode) + ":" + t.SQLErrText;
        g.gb_successful_connect = false;
        slot.b_connected = false;
        w.restore_kept_slot();
        services.SetPointer(l.oldpointer);
        // The person asked for it: nothing to report but that it happened.
        l.lb_cancelled = w.i_connect_cancelled && t.SQLDBCode == kUserCancelled;
        if (!l.lb_cancelled) services.MessageBox(g.g_product_name + " Database Connect", returned);
        w.sle_usrid.SetFocus();
        return false;
    }
    // A server may let the logon stand with a warning (a password about to
    // expire): the person should read it as the server states it, under a
    // title that does not say the logon failed.
    if (!t.SQLErrText.empty())
        services.MessageBox(g.g_product_name + " Connect Warning", t.SQLErrText,
                            runtime::Icon::Exclamation, runtime::Buttons::OK, 1);
    return true;
}

}  // namespace nuvra::connect

namespace nuvra::logon {

int w_logon::wf_connect(const std::string& version) {
    auto& g = env.g;
    auto& t = *g.g_connection_array.at(ii_trans_index).t_sqlca;
    t.DBMS = version;
    i_connect_cancelled = connect::blocking_connect(env.services, t);
    if (t.SQLDBCode != 0) return static_cast<std::int16_t>(t.SQLDBCode);
    // The next logon tries the interface that worked first.
    if (i_version != version) runtime::SetProfileString(g.ini_path(), "Logon", "orawin", version);
    return 0;
}

}  // namespace nuvra::logon
