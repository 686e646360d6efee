#pragma once
// A connection's settings from the INI file's section "Preferences".
#include "session/globals.hpp"

namespace nuvra::host {

// Fills the slot's setting fields: batch_install_enabled (0/1),
// use_spacer_stats (0/1), full_table_scan_warning_threshold, show_stats,
// repository_instance. A missing or unreadable value takes its default
// (off, off, 0, "", 0).
void load_preferences(session::Globals& g, int trans_index);

}  // namespace nuvra::host
