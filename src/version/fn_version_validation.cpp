#include "version/fn_version_validation.hpp"

#include "runtime/services.hpp"
#include "version/installed_versions.hpp"
#include "version/synonym_repoint.hpp"
#include "version/version_decision.hpp"
#include "version/version_messages.hpp"

namespace nuvra::version {
namespace {

int install(logon::w_logon& aw_logon) {
    return aw_logon.env.host.install_objects(aw_logon.sle_usrid.text(), aw_logon.ii_trans_index) ==
                   session::ObjectsResult::done
               ? 1
               : -1;
}

}  // namespace

int fn_version_validation(logon::w_logon& aw_logon) {
    auto& env = aw_logon.env;
    auto& g = env.g;
    const int ii_trans_index = aw_logon.ii_trans_index;
    // A window that names no slot with a transaction has no connection to use.
    if (ii_trans_index < 1 || ii_trans_index > g.g_connection_array.UpperBound()) return 0;
    auto& slot = g.g_connection_array.at(ii_trans_index);
    if (!slot.t_sqlca) return 0;
    db::Transaction& transaction = *slot.t_sqlca;

    VersionNames names = read_version_names(transaction);
    const std::string ls_installed_nuvra_version = names.version;  // as read, for D5's undo
    const InstalledVersions installed = convert_version_names(
        names, g.g_nuvra_version, g.decimal_separator, CheckForm::global_function);
    const double i = installed.installed;

    const VersionRow row = decide_version_row(g.g_nuvra_version, i, installed.base,
                                              slot.s_isdba == "YES", CheckForm::global_function);
    switch (row) {
        case VersionRow::D1_client_too_old: {
            const BoxText box =
                client_too_old_box(g.g_product_name, i, installed.base, g.decimal_separator);
            env.services.MessageBox(box.title, box.text);
            return 0;
        }
        case VersionRow::D2_not_dba: {
            const BoxText box = not_dba_box(g.g_product_name, CheckForm::global_function);
            env.services.MessageBox(box.title, box.text);
            return 0;
        }
        case VersionRow::D3_ask_then_install: {
            const BoxText box = older_version_box(g.g_product_name, CheckForm::global_function);
            const int rc = env.services.MessageBox(box.title, box.text, runtime::Icon::Question,
                                                   runtime::Buttons::OKCancel, 1);
            if (rc != 1) return 0;
            return install(aw_logon);
        }
        case VersionRow::D4_install:
            return install(aw_logon);
        case VersionRow::D5_repoint_synonym:
            return repoint_version_synonym(transaction, env, *g.g_nuvra_version,
                                           ls_installed_nuvra_version);
        case VersionRow::D6_upgrade_window:
            aw_logon.i_option = env.host.choose_upgrade();
            if (aw_logon.i_option == "UPGRADE") {
                env.services.SetPointer(runtime::Pointer::HourGlass);
                return env.host.upgrade_objects(i, ii_trans_index) == session::ObjectsResult::done
                           ? 1
                           : 0;
            }
            if (aw_logon.i_option == "INSTALL") {
                env.services.SetPointer(runtime::Pointer::HourGlass);
                return install(aw_logon);
            }
            return 0;
        case VersionRow::D7_newer_objects: {
            const BoxText box = compatibility_box(g.g_product_name);
            env.services.MessageBox(box.title, box.text);
            return 1;
        }
        case VersionRow::D8_accept:
            return 1;
    }
    return 1;
}

}  // namespace nuvra::version
