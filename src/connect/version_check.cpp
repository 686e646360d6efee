// The Connect button's version check: the same decision as
// fn_version_validation, acted on by the event itself.
#include "connect/stretches.hpp"
#include "runtime/strings.hpp"
#include "version/installation.hpp"
#include "version/installed_versions.hpp"
#include "version/version_decision.hpp"
#include "version/version_messages.hpp"

namespace nuvra::connect {
namespace {

using runtime::Pointer;
using version::CheckForm;

// Takes the slot down and leaves the dialog open for another attempt.
bool refuse_and_end(logon::w_logon& w, cb_ok_locals& l) {
    w.wf_disconnect(w.ii_trans_index);
    w.env.services.SetPointer(l.oldpointer);
    w.sle_usrid.SetFocus();
    return false;
}

void show(runtime::Services& services, const version::BoxText& box) {
    services.MessageBox(box.title, box.text);
}

}  // namespace

bool version_check(logon::w_logon& w, cb_ok_locals& l) {
    auto& g = w.env.g;
    auto& services = w.env.services;
    const std::string& product = g.g_product_name;

    version::VersionNames names{l.ls_nuvra_version, l.ls_nuvra_base_version};
    const auto installed = version::convert_version_names(
        names, g.g_nuvra_version, g.decimal_separator, CheckForm::connect_sequence);
    l.ls_nuvra_version = names.version;
    l.ls_nuvra_base_version = names.base_version;
    l.ldbl_nuvra_ver = installed.installed;
    l.ldbl_nuvra_base_ver = installed.base;

    // The hourglass is up again while w_install works; a failed installation
    // ends the event as it stands, connected and without a disconnect.
    const auto install = [&](bool hourglass) {
        if (hourglass) services.SetPointer(Pointer::HourGlass);
        if (!version::run_installation(w.env, w.sle_usrid.text(), w.ii_trans_index)) return false;
        if (hourglass) services.SetPointer(l.oldpointer);
        return true;
    };

    switch (version::decide_version_row(g.g_nuvra_version, l.ldbl_nuvra_ver, l.ldbl_nuvra_base_ver,
                                        l.lb_dba_user, CheckForm::connect_sequence)) {
        case version::VersionRow::D1_client_too_old:
            show(services, version::client_too_old_box(product, l.ldbl_nuvra_ver,
                                                       l.ldbl_nuvra_base_ver, g.decimal_separator));
            return refuse_and_end(w, l);
        case version::VersionRow::D2_not_dba:
            show(services, version::not_dba_box(product, CheckForm::connect_sequence));
            return refuse_and_end(w, l);
        case version::VersionRow::D3_ask_then_install: {
            const auto box = version::older_version_box(product, CheckForm::connect_sequence);
            if (services.MessageBox(box.title, box.text, runtime::Icon::Question,
                                    runtime::Buttons::OKCancel, 1) != 1)
                return refuse_and_end(w, l);
            return install(false);
        }
        case version::VersionRow::D4_install:
            return install(true);
        case version::VersionRow::D5_repoint_synonym:  // not a row of this form
        case version::VersionRow::D6_upgrade_window:
            w.i_option = w.env.host.open_w_upgrade();
            if (w.i_option == "UPGRADE") {
                services.SetPointer(Pointer::HourGlass);
                l.ldbl_nuvra_version =
                    version::installed_version_of(l.ls_nuvra_version, g.decimal_separator);
                const int rc = w.env.host.fn_upgrade_server(l.ldbl_nuvra_version, w.ii_trans_index);
                services.SetPointer(l.oldpointer);
                if (rc < 0) return refuse_and_end(w, l);
                return true;
            }
            if (w.i_option == "INSTALL") return install(true);
            return refuse_and_end(w, l);
        case version::VersionRow::D7_newer_objects:
            show(services, version::compatibility_box(product));
            return true;
        case version::VersionRow::D8_accept:
            return true;
    }
    return true;
}

}  // namespace nuvra::connect
