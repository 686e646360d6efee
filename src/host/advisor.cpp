#include "host/advisor.hpp"

#include "runtime/strings.hpp"

namespace nuvra::host {

long Advisor::orbilgetversion(long& length, std::string& buffer) {
    const long needed = static_cast<long>(text_.size());
    if (length < needed) {
        length = -needed;
        return kBufferTooSmall;
    }
    buffer = text_;
    return 0;
}

std::string advisor_version_text(double version, char decimal_separator) {
    // Upper case before the version: the caller finds the version at the first "v".
    return "NUVRA TUNING ADVISOR v" + runtime::String(version, decimal_separator) +
           " created 2026-12-01";
}

}  // namespace nuvra::host
