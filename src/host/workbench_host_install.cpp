// Installing and upgrading the workbench's server objects (w_install,
// w_upgrade and fn_upgrade_server).
#include "db/logon_mode.hpp"
#include "host/server_objects.hpp"
#include "host/workbench_host.hpp"

namespace nuvra::host {
namespace {

void show_error(runtime::Services& services, const std::string& title, const std::string& what,
                const db::DbError& error) {
    services.MessageBox(
        title, what + "\n\nDatabase error " + std::to_string(error.code) + ":\n" + error.text,
        runtime::Icon::StopSign, runtime::Buttons::OK, 1);
}

// What failed, and whether the server is as it was: "Nothing was changed"
// only when every change was taken back.
void show_failure(runtime::Services& services, const std::string& title, const std::string& what,
                  const ObjectsOutcome& outcome) {
    std::string text = what;
    if (outcome.left.empty()) {
        text += " Nothing was changed.";
    } else {
        text +=
            " Part of it could not be taken back. A DBA must run these statements, in this "
            "order, before the database is used again:";
        for (const std::string& statement : outcome.left) text += "\n  " + statement;
    }
    show_error(services, title, text, outcome.error);
}

}  // namespace

session::ObjectsResult WorkbenchHost::install_objects(const std::string& user_id, int trans_index) {
    const std::string title = g_.g_product_name + " Installation";
    const auto slot = g_.g_connection_array.get(trans_index);
    if (!slot.t_sqlca || !slot.t_sqlca->IsConnected() || !g_.g_nuvra_version) {
        show_error(services_, title, "There is no connection to install on.",
                   {0, "The connection is not connected."});
        return session::ObjectsResult::failed;
    }
    // The account registered is the one logged on: "SYS AS SYSDBA" is SYS,
    // and an operating-system logon ("/ AS SYSDBA") names no account.
    std::string account = db::parse_logon_mode(user_id).user;
    if (account == "/") account.clear();
    const InstallPlan plan{*g_.g_nuvra_version, settings_.base_version, account,
                           g_.decimal_separator};
    const ObjectsOutcome outcome = install_server_objects(
        *slot.t_sqlca, plan, [this](const std::string& step) { ui_.install_progress(step); });
    if (!outcome.ok()) {
        show_failure(services_, title,
                     "The " + g_.g_product_name + " database objects could not be installed.",
                     outcome);
        return session::ObjectsResult::failed;
    }
    ui_.install_progress("Installation complete");
    return session::ObjectsResult::done;
}

std::string WorkbenchHost::choose_upgrade() {
    const std::string choice = ui_.choose_upgrade();
    return choice == "UPGRADE" || choice == "INSTALL" ? choice : "";
}

session::ObjectsResult WorkbenchHost::upgrade_objects(double /*installed_version*/,
                                                      int trans_index) {
    const std::string title = g_.g_product_name + " Upgrade";
    const auto slot = g_.g_connection_array.get(trans_index);
    if (!slot.t_sqlca || !slot.t_sqlca->IsConnected() || !g_.g_nuvra_version) {
        show_error(services_, title, "There is no connection to upgrade.",
                   {0, "The connection is not connected."});
        return session::ObjectsResult::failed;
    }
    const ObjectsOutcome outcome =
        upgrade_server_objects(*slot.t_sqlca, *g_.g_nuvra_version, g_.decimal_separator,
                               [this](const std::string& step) { ui_.install_progress(step); });
    if (!outcome.ok()) {
        show_failure(services_, title,
                     "The " + g_.g_product_name + " database objects could not be upgraded.",
                     outcome);
        return session::ObjectsResult::failed;
    }
    return session::ObjectsResult::done;
}

}  // namespace nuvra::host
