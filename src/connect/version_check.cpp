// The third step of Connect: the same decision as fn_version_validation,
// acted on by the event itself.
#include "connect/connect_sequence.hpp"
#include "runtime/strings.hpp"
#include "version/version_decision.hpp"
#include "version/version_messages.hpp"

namespace nuvra::connect {
namespace {

using runtime::Pointer;
using version::CheckForm;

void show(runtime::Services& services, const version::BoxText& box) {
    services.MessageBox(box.title, box.text);
}

}  // namespace

bool ConnectSequence::check_version(const Connected& c, const SessionFacts& facts) {
    auto& g = w_.env.g;
    auto& services = w_.env.services;
    const std::string& product = g.g_product_name;

    version::VersionNames names = facts.versions;
    const auto installed = version::convert_version_names(
        names, g.g_nuvra_version, g.decimal_separator, CheckForm::connect_sequence);

    // The hourglass is up again while the host installs; a failed installation
    // ends the event as it stands, connected and without a disconnect.
    const auto install = [&](bool hourglass) {
        if (hourglass) services.SetPointer(Pointer::HourGlass);
        if (w_.env.host.install_objects(w_.sle_usrid.text(), c.slot) ==
            session::ObjectsResult::failed)
            return false;
        if (hourglass) services.SetPointer(c.oldpointer);
        return true;
    };

    switch (version::decide_version_row(g.g_nuvra_version, installed.installed, installed.base,
                                        facts.dba, CheckForm::connect_sequence)) {
        case version::VersionRow::D1_client_too_old:
            show(services, version::client_too_old_box(product, installed.installed, installed.base,
                                                       g.decimal_separator));
            return refuse(c);
        case version::VersionRow::D2_not_dba:
            show(services, version::not_dba_box(product, CheckForm::connect_sequence));
            return refuse(c);
        case version::VersionRow::D3_ask_then_install: {
            const auto box = version::older_version_box(product, CheckForm::connect_sequence);
            if (services.MessageBox(box.title, box.text, runtime::Icon::Question,
                                    runtime::Buttons::OKCancel, 1) != 1)
                return refuse(c);
            return install(false);
        }
        case version::VersionRow::D4_install:
            return install(true);
        case version::VersionRow::D5_repoint_synonym:  // not a row of this form
        case version::VersionRow::D6_upgrade_window:
            w_.i_option = w_.env.host.choose_upgrade();
            if (w_.i_option == "UPGRADE") {
                services.SetPointer(Pointer::HourGlass);
                const double from =
                    version::installed_version_of(names.version, g.decimal_separator);
                const auto upgraded = w_.env.host.upgrade_objects(from, c.slot);
                services.SetPointer(c.oldpointer);
                if (upgraded == session::ObjectsResult::failed) return refuse(c);
                return true;
            }
            if (w_.i_option == "INSTALL") return install(true);
            return refuse(c);
        case version::VersionRow::D7_newer_objects:
            show(services, version::compatibility_box(product));
            return true;
        case version::VersionRow::D8_accept:
            return true;
    }
    return true;
}

}  // namespace nuvra::connect
