#include "db/no_client_message.hpp"

namespace nuvra::db {

std::string no_client_message(const ClientLoadFailure& failure) {
    std::string summary = failure.summary();
    if (!summary.empty()) summary[0] = 'T';  // "tried ..." begins a sentence here
    std::string text = "No Oracle client library could be loaded. " + summary + ".";
    if (!failure.too_old.empty())
        text += "\nThe Oracle client found is release " + failure.too_old + "; release " +
                std::to_string(kOldestClientMajor) + " or later is needed.";
    if (failure.needs_library.starts_with("libaio.so")) {
        text += "\n" + failure.needs_client + " needs " + failure.needs_library +
                ": install the libaio package (libaio1; on newer distributions libaio1t64, "
                "whose file then needs a link named libaio.so.1).";
    } else if (!failure.needs_library.empty()) {
        text += "\n" + failure.needs_client + " needs " + failure.needs_library +
                ", which is neither beside it nor on the system's library path: keep every "
                "file of the Instant Client in one directory.";
    }
    text +=
        "\nInstall the Oracle Instant Client, or set client_dir in the [Oracle] section "
        "of the INI file to the directory that holds libclntsh.so, or add that directory "
        "to the system's library path (ldconfig, or LD_LIBRARY_PATH before the program starts).";
    return text;
}

}  // namespace nuvra::db
