#include "session/tns_alias_offer.hpp"

namespace nuvra::session {

std::vector<std::string> offered_tns_aliases(Globals& g, runtime::Services& services) {
    const db::TnsAliases aliases =
        read_tns_aliases(g.db_interfaces ? g.db_interfaces->oracle_client_settings()
                                         : db::OracleClientSettings::from_environment());
    if (aliases.fault) {
        std::string text = tns_fault_text(*aliases.fault);
        if (text != g.tns_fault_named) {
            services.SetMicroHelp(text);
            g.tns_fault_named = std::move(text);
        }
    } else {
        g.tns_fault_named.clear();  // mended: a later fault is news again
    }
    return aliases.names;
}

std::string tns_fault_text(const db::TnsFault& fault) {
    std::string where = fault.file.string();
    if (fault.line > 0) where += ", line " + std::to_string(fault.line);
    return "Malformed " + where + ": " + fault.reason + ". Only the aliases before it are offered.";
}

}  // namespace nuvra::session
