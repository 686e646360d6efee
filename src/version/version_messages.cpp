#include "version/version_messages.hpp"

#include "runtime/strings.hpp"

namespace nuvra::version {

BoxText client_too_old_box(const std::string& product, double installed, double base,
                           char decimal_separator) {
    std::string text = "The installed " + product + " database objects are from a more recent\r\n" +
                       "version than that which is currently running on your PC.\r\n";
    if (base > 0) {
        text += "\r\nYou need to run a " + product + " release between version " +
                runtime::String(base, decimal_separator) + " and " +
                runtime::String(installed, decimal_separator) +
                " \r\nin order to access this database.";
    }
    return {product + " Version Mismatch", std::move(text)};
}

BoxText not_dba_box(const std::string& product, CheckForm form) {
    const std::string rest =
        "Installation (or an upgrade) on a new instance can only be done from a DBA account";
    if (form == CheckForm::connect_sequence)
        return {"Installation Error", "Non DBA account!\n" + rest};
    return {product + " Installation Error", "Non DBA account !\n" + rest};
}

BoxText older_version_box(const std::string& product, CheckForm form) {
    const std::string rest =
        " has been detected!\nPreviously collected data will be lost. \nContinue anyway ?";
    if (form == CheckForm::connect_sequence)
        return {product + " Version MisMatch", "An older version of Nuvra" + rest};
    return {product + " Version MisMatch Detected", "An older version of " + product + rest};
}

BoxText compatibility_box(const std::string& product) {
    return {product + " Version Compatibility",
            "This version will run, but a more recent version of " + product +
                " objects are installed on the database. \r\n\r\n" + "The latest version of " +
                product + " should be acquired to take advantage of all new features."};
}

}  // namespace nuvra::version
