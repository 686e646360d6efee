#pragma once
// One remembered instance, as a person sees and edits it.
#include <string>

namespace nuvra::session {

struct RememberedInstance {
    std::string name;
    std::string connect;
    std::string user;      // empty when not remembered
    std::string password;  // plain text in memory; stored encrypted
    bool operator==(const RememberedInstance&) const = default;
};

}  // namespace nuvra::session
