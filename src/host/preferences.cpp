#include "host/preferences.hpp"

#include <cmath>
#include <limits>

#include "runtime/profile.hpp"
#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

constexpr const char* kSection = "Preferences";

long number(const session::Globals& g, const char* key, long fallback) {
    const auto v = runtime::Double(runtime::ProfileString(g.ini_path(), kSection, key, ""), '.');
    if (!v || !std::isfinite(*v) ||
        std::abs(*v) > static_cast<double>(std::numeric_limits<int>::max()))
        return fallback;
    return static_cast<long>(*v);
}

}  // namespace

void load_preferences(session::Globals& g, int trans_index) {
    if (!g.g_connection_array.names_slot(trans_index)) return;
    session::s_instance& slot = g.g_connection_array.at(trans_index);
    slot.b_batch_install_enabled = number(g, "batch_install_enabled", 0) != 0;
    slot.b_use_spacer_stats = number(g, "use_spacer_stats", 0) != 0;
    slot.l_full_table_scan_warning_threshold = number(g, "full_table_scan_warning_threshold", 0);
    slot.s_show_stats = runtime::ProfileString(g.ini_path(), kSection, "show_stats", "");
    slot.i_repository_instance = static_cast<int>(number(g, "repository_instance", 0));
}

}  // namespace nuvra::host
