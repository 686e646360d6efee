#include "version/version_decision.hpp"

namespace nuvra::version {

VersionRow decide_version_row(std::optional<double> client, double installed, double base, bool dba,
                              CheckForm form) {
    if (!client) return VersionRow::D8_accept;
    const double v = *client;
    const double i = installed;
    const double b = base;

    if (v != i && (v < b || (b == 0 && v < i))) return VersionRow::D1_client_too_old;
    if (v > i) {
        if (!dba) return VersionRow::D2_not_dba;
        if (i != 0 && i < kOldestInstallable) return VersionRow::D3_ask_then_install;
        if (i <= kOldestInstallable) return VersionRow::D4_install;
        if (form == CheckForm::global_function && i > kRepointAbove && v == kRepointClient)
            return VersionRow::D5_repoint_synonym;
        return VersionRow::D6_upgrade_window;
    }
    if (v < i) return VersionRow::D7_newer_objects;
    return VersionRow::D8_accept;
}

const char* to_string(VersionRow row) {
    switch (row) {
        case VersionRow::D1_client_too_old:
            return "D1";
        case VersionRow::D2_not_dba:
            return "D2";
        case VersionRow::D3_ask_then_install:
            return "D3";
        case VersionRow::D4_install:
            return "D4";
        case VersionRow::D5_repoint_synonym:
            return "D5";
        case VersionRow::D6_upgrade_window:
            return "D6";
        case VersionRow::D7_newer_objects:
            return "D7";
        case VersionRow::D8_accept:
            return "D8";
    }
    return "?";
}

}  // namespace nuvra::version
