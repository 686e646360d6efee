// w_install, w_upgrade and fn_upgrade_server.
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

void WorkbenchHost::open_w_install(const std::string& user_id, int trans_index) {
    const std::string title = g_.g_product_name + " Installation";
    const auto slot = g_.g_connection_array.get(trans_index);
    if (!slot.t_sqlca || !slot.t_sqlca->IsConnected() || !g_.g_nuvra_version) {
        show_error(services_, title, "There is no connection to install on.",
                   {0, "The connection is not connected."});
        g_.message.StringParm = "failed";
        return;
    }
    const InstallPlan plan{*g_.g_nuvra_version, settings_.base_version, user_id,
                           g_.decimal_separator};
    const ObjectsOutcome outcome = install_server_objects(
        *slot.t_sqlca, plan, [this](const std::string& step) { ui_.install_progress(step); });
    if (!outcome.ok()) {
        show_failure(services_, title,
                     "The " + g_.g_product_name + " database objects could not be installed.",
                     outcome);
        g_.message.StringParm = "failed";
        return;
    }
    ui_.install_progress("Installation complete");
    g_.message.StringParm = "installed";
}

std::string WorkbenchHost::open_w_upgrade() {
    const std::string choice = ui_.choose_upgrade();
    return choice == "UPGRADE" || choice == "INSTALL" ? choice : "";
}

int WorkbenchHost::fn_upgrade_server(double installed_version, int trans_index) {
    (void)installed_version;  // every older set of objects upgrades the same way
    const std::string title = g_.g_product_name + " Upgrade";
    const auto slot = g_.g_connection_array.get(trans_index);
    if (!slot.t_sqlca || !slot.t_sqlca->IsConnected() || !g_.g_nuvra_version) {
        show_error(services_, title, "There is no connection to upgrade.",
                   {0, "The connection is not connected."});
        return -1;
    }
    const ObjectsOutcome outcome =
        upgrade_server_objects(*slot.t_sqlca, *g_.g_nuvra_version, g_.decimal_separator,
                               [this](const std::string& step) { ui_.install_progress(step); });
    if (!outcome.ok()) {
        show_failure(services_, title,
                     "The " + g_.g_product_name + " database objects could not be upgraded.",
                     outcome);
        return -1;
    }
    return 0;
}

}  // namespace nuvra::host
