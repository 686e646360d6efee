#pragma once
// Which rule applies when the client's version meets the versions installed
// on a server. Pure: the callers act on the row.
#include <optional>

#include "version/check_form.hpp"

namespace nuvra::version {

enum class VersionRow {
    D1_client_too_old,    // refuse
    D2_not_dba,           // refuse: only a DBA may install or upgrade
    D3_ask_then_install,  // objects older than 1.42: confirm, then install
    D4_install,           // no objects (0) or exactly 1.42: install
    D5_repoint_synonym,   // 3.1 over objects newer than 3.02 (global function only)
    D6_upgrade_window,    // let the user choose upgrade or install
    D7_newer_objects,     // usable, but newer objects exist: warn
    D8_accept,            // same version (or no client version): accept
};

// The versions that the first rows compare against.
inline constexpr double kOldestInstallable = 1.42;
inline constexpr double kRepointAbove = 3.02;
inline constexpr double kRepointClient = 3.1;

// client: the client's version (null when the host has not set it; then no
// condition holds). installed, base: the server's versions, 0 for none.
// dba: whether the account may install. The Connect sequence has no D5; its
// versions fall through to D6.
VersionRow decide_version_row(std::optional<double> client, double installed, double base, bool dba,
                              CheckForm form);

const char* to_string(VersionRow row);

}  // namespace nuvra::version
