#pragma once
// The texts the version check shows. Where the two forms of the check word a
// box differently, the form chooses.
#include <string>

#include "version/check_form.hpp"

namespace nuvra::version {

struct BoxText {
    std::string title;
    std::string text;
};

// D1: the client is older than the installed objects allow.
BoxText client_too_old_box(const std::string& product, double installed, double base,
                           char decimal_separator);
// D2: installing or upgrading needs a DBA account.
BoxText not_dba_box(const std::string& product, CheckForm form);
// D3: the confirmation before old objects are replaced.
BoxText older_version_box(const std::string& product, CheckForm form);
// D7: newer objects than the client's.
BoxText compatibility_box(const std::string& product);

}  // namespace nuvra::version
