#pragma once
// One remembered instance as the instance set-up edits it.
#include <string>

#include "session/remembered_instance.hpp"

namespace nuvra::host {

using session::RememberedInstance;

// Why an instance cannot be remembered as it stands, for the person to mend;
// empty when it can.
std::string instance_problem(const RememberedInstance& instance);

}  // namespace nuvra::host
