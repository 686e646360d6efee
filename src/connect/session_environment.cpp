// The second step of Connect: describe the new session, remember the logon
// and switch the host into the connected state.
#include "connect/connect_sequence.hpp"
#include "db/oracle_error_codes.hpp"
#include "runtime/private_place.hpp"
#include "runtime/profile.hpp"
#include "runtime/strings.hpp"
#include "session/library_statements.hpp"
#include "session/password_keeper.hpp"
#include "session/remembered_list.hpp"

namespace nuvra::connect {
namespace {

namespace statements = session::statements;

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

// Remembers (or forgets) the user ID and password of the chosen instance:
// only when the logon went where that instance points, and found in the INI
// file by its name and connect string as the file is now (another workbench
// may have changed the list since this one read it). Returns why a ticked
// "Save User ID and Password" was not carried out; empty when it was, or
// when it was not ticked.
std::string remember_user(logon::w_logon& w) {
    auto& g = w.env.g;
    const bool save = w.cbx_1.checked();
    const int n = g.g_instance_index;
    const std::string& name = w.ddlb_instance.text();
    // Only under the entry the list shows: when the remembered instance was not
    // found, n names some other instance whose logon must stay as it is.
    if (n < 1 || n > g.g_instance_nbr() || w.ddlb_instance.selected_index() != n ||
        g.g_instance().get(n) != name)
        return !save          ? ""
               : name.empty() ? "no remembered instance is chosen"
                              : name + " is not a remembered instance";
    const std::string connect = g.g_connect().get(n);
    // A typed connect string leads elsewhere: this logon is not the instance's.
    if (!session::same_connect(connect, w.sle_server.text()))
        return save ? "the connect string differs from " + name + "'s" : "";

    const std::string user = save ? w.sle_usrid.text() : std::string();
    const std::string password = save ? w.sle_passwd.text() : std::string();
    // Never a password where another user could read or replace it.
    if (!password.empty())
        if (auto problem = runtime::private_file_problem(g.ini_path()); !problem.empty())
            return problem;
    // The same password is kept as stored (a logon that changes nothing writes
    // nothing), unless the host would now keep it elsewhere or has it no more.
    const auto& keeper = g.password_keeper;
    const bool unchanged = !password.empty() && g.g_user().get(n) == user &&
                           g.g_passwrd().get(n) == password && !g.g_passwrd().stored(n).empty() &&
                           (!keeper || keeper->keeps(g.g_passwrd().stored(n)));
    std::string scrambled = unchanged ? g.g_passwrd().stored(n) : std::string();
    // Set first: the host names what it stores by instance and user.
    g.remembered.remember(n, user, password, scrambled);
    if (save && !unchanged) {
        scrambled = w.env.host.remember_password(password);
        g.remembered.remember(n, user, password, scrambled);
    }
    const bool made = save && !unchanged && !scrambled.empty();

    bool found = true;
    // User ID and password go into the file in one write.
    const auto written = session::edit_stored_list(
        g.ini_path(),
        [&](const session::StoredList& now) -> std::optional<std::vector<session::StoredInstance>> {
            const long at = session::find_stored(now.entries, name, connect, n);
            found = at > 0;
            if (!found) return std::nullopt;
            auto list = now.entries;
            auto& entry = list[static_cast<std::size_t>(at - 1)];
            entry.user = user;
            entry.password = scrambled;
            return list;
        });
    if (keeper) {
        // What the file refers to no more (a password forgotten or stored
        // anew) goes from where the host kept it.
        session::drop_unreferenced(*keeper, written,
                                   made ? std::vector{scrambled} : std::vector<std::string>{});
        // A stored form that did not reach the file is not kept in memory either.
        if (made && !(found && written.written())) g.remembered.remember(n, user, password);
    }
    if (!save) return "";
    if (!found) return name + " is no longer in the remembered list";
    if (!written.written()) return session::list_write_problem(g.ini_path(), written);
    if (!password.empty() && scrambled.empty()) return "the password could not be remembered";
    return "";
}

}  // namespace

std::optional<SessionFacts> ConnectSequence::describe_session(const Connected& c) {
    auto& g = w_.env.g;
    auto& services = w_.env.services;
    auto& slots = g.g_connection_array;
    auto& slot = slots.at(c.slot);
    // Held here: a refusal below destroys the slot's transaction.
    const auto transaction = slot.t_sqlca;
    auto& t = *transaction;

    g.gb_successful_connect = true;
    w_.ii_existing_trans_index = g.gi_default_trans_index();
    slots.make_current(c.slot);

    std::string hint_dummy, connect_date;
    t.SelectInto(statements::database_name,
                 {&hint_dummy, &slot.s_database_name, &slot.s_session_audit_id, &connect_date});
    if (!slot.s_database_name || runtime::Trim(*slot.s_database_name).empty())
        t.SelectInto(statements::database_name_from_database,
                     {&hint_dummy, &slot.s_database_name, &slot.s_session_audit_id, &connect_date});
    if (t.SQLCode != 0) slot.s_database_name = "default";

    services.SetMicroHelp("Preparing environment...");
    slots.mark_connected(c.slot);
    slot.s_userid = w_.sle_usrid.text();

    const std::string current = t.Database + " " + t.ServerName + " is now current.";
    services.SetMicroHelp(current);

    runtime::SetProfileStrings(g.ini_path(), {{"Logon", "DataBase", w_.ddlb_instance.text()},
                                              {"Logon", "ServerString", w_.sle_server.text()}});
    if (const std::string why = remember_user(w_); !why.empty())
        services.SetMicroHelp(current + " Not saved: " + why + ".");

    SessionFacts facts;
    t.SelectInto(statements::dba_role, {&hint_dummy, &slot.s_isdba});
    facts.dba = slot.s_isdba == "YES";

    facts.versions = version::read_version_names(t);

    std::string banner;
    t.SelectInto(statements::banner, {&hint_dummy, &slot.s_version_name, &banner});
    const bool version_view_unreadable = t.SQLDBCode == db::ora::kTableNotFound;
    if (version_view_unreadable) {
        slot.s_version_name = "ORACLE6";
        slot.dbl_version_number = 6.0;
        services.MessageBox(g.g_product_name + " Logon Error",
                            "Insufficient Privilege !\nEither the user is not defined as a Nuvra "
                            "user,\nor lacks the required privileges.");
        refuse(c);
        return std::nullopt;
    }
    slot.dbl_version_number = release_number(banner);

    t.SelectInto(statements::block_size, {&hint_dummy, &slot.l_block_size});
    if (t.SQLCode != 0 || !slot.l_block_size || *slot.l_block_size == 0) slot.l_block_size = 2;

    t.SelectInto(statements::multiblock_read_count, {&hint_dummy, &slot.l_multiblock_read_count});
    // A null count fetched without error stays null.
    if (t.SQLCode != 0 || slot.l_multiblock_read_count == 0L) slot.l_multiblock_read_count = 8;

    w_.env.host.set_menu_status("connected");
    return facts;
}

}  // namespace nuvra::connect
