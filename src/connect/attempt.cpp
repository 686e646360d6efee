// The first step of Connect: take a slot, give it a fresh transaction, and
// connect through the Oracle interfaces in a fixed order.
#include <cstdint>
#include <memory>

#include "connect/connect_sequence.hpp"
#include "db/oracle_error_codes.hpp"
#include "runtime/profile.hpp"
#include "runtime/strings.hpp"
#include "session/logon_attempt.hpp"

namespace nuvra::connect {

std::optional<Connected> ConnectSequence::attempt() {
    auto& g = w_.env.g;
    auto& services = w_.env.services;
    auto& slots = g.g_connection_array;

    services.SetMicroHelp("Connecting...");

    // A fresh transaction on every attempt. One that is still connected is
    // not ours to take down here.
    w_.ii_trans_index =
        slots.claim(w_.ii_trans_index, std::make_shared<db::Transaction>(*g.db_interfaces));
    const int n = w_.ii_trans_index;

    if (w_.sle_usrid.text().empty()) {
        services.MessageBox(g.g_product_name + " Connect Error", "Enter a valid username");
        slots.restore(n);
        return std::nullopt;
    }

    const Connected c{n, services.SetPointer(runtime::Pointer::HourGlass)};
    w_.i_version = runtime::ProfileString(g.ini_path(), "Logon", "orawin", "O73");

    // Held here: a failure below may put the kept slot's own transaction back.
    const auto transaction = slots.at(n).t_sqlca;
    auto& t = *transaction;
    t.DBMS = w_.i_version.empty() ? "O73" : w_.i_version;
    // The logon is what the dialog's fields hold, as typed.
    const std::string& server = w_.sle_server.text();
    t.ServerName = runtime::Left(server, 1) != "@" ? "@" + server : server;
    t.LogID = w_.sle_usrid.text();
    t.LogPass = w_.sle_passwd.text();
    t.Database = w_.ddlb_instance.text();
    t.DBParm = "";
    t.ConnectTimeout = session::connect_timeout_setting(g.ini_path());

    int result = wf_connect(t.DBMS);
    for (const char* dbms : session::kFallbackInterfaces) {
        if (result != db::ora::kInterfaceNotLoaded) break;
        result = wf_connect(dbms);
    }

    if (t.SQLDBCode == db::ora::kPasswordExpired) change_expired_password(t);

    services.SetPointer(runtime::Pointer::HourGlass);

    if (t.SQLDBCode != 0) {
        // Read first: giving a kept slot back takes this transaction down,
        // which clears what the server said.
        const std::string returned = session::returned_message(t.SQLDBCode, t.SQLErrText);
        g.gb_successful_connect = false;
        slots.restore(n);
        services.SetPointer(c.oldpointer);
        // The person asked for it: nothing to report but that it happened.
        cancelled_ = cancelled_ && t.SQLDBCode == db::ora::kUserCancel;
        if (!cancelled_) services.MessageBox(g.g_product_name + " Database Connect", returned);
        w_.sle_usrid.SetFocus();
        return std::nullopt;
    }
    // A server may let the logon stand with a warning (a password about to
    // expire): the person should read it as the server states it, under a
    // title that does not say the logon failed.
    if (!t.SQLErrText.empty())
        services.MessageBox(g.g_product_name + " Connect Warning", t.SQLErrText,
                            runtime::Icon::Exclamation, runtime::Buttons::OK, 1);
    return c;
}

int ConnectSequence::wf_connect(const std::string& version) {
    auto& g = w_.env.g;
    auto& t = *g.g_connection_array.at(w_.ii_trans_index).t_sqlca;
    t.DBMS = version;
    cancelled_ = session::blocking_connect(w_.env.services, t);
    if (t.SQLDBCode != 0) return static_cast<std::int16_t>(t.SQLDBCode);
    // The next logon tries the interface that worked first.
    if (w_.i_version != version)
        runtime::SetProfileString(g.ini_path(), "Logon", "orawin", version);
    return 0;
}

}  // namespace nuvra::connect
