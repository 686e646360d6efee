#pragma once
// One remembered instance as the instance set-up edits it.
#include <string>

namespace nuvra::host {

struct RememberedInstance {
    std::string name;
    std::string connect;
    std::string user;      // empty when not remembered
    std::string password;  // plain text in memory; encrypted in the INI file
    bool operator==(const RememberedInstance&) const = default;
};

// Why an instance cannot be remembered as it stands, for the person to mend;
// empty when it can.
std::string instance_problem(const RememberedInstance& instance);

}  // namespace nuvra::host
