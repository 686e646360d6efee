#include "db/no_client_message.hpp"

namespace nuvra::db {

std::string no_client_message(const ClientLoadFailure& failure) {
    std::string summary = failure.summary();
    if (!summary.empty()) summary[0] = 'T';  // "tried ..." begins a sentence here
    return "No Oracle client library could be loaded. " + summary +
           ".\nInstall the Oracle Instant Client, or set client_dir in the [Oracle] section "
           "of the INI file to the directory that holds libclntsh.so.";
}

}  // namespace nuvra::db
