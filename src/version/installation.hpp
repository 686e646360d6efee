#pragma once
// The installation of the workbench's server objects through the host's
// w_install window.
#include <string>

#include "session/environment.hpp"

namespace nuvra::version {

// Opens w_install with the user id, installing through slot trans_index.
// False when it reported "failed"; the message object's StringParm is then
// set to null.
bool run_installation(session::Environment& env, const std::string& user_id, int trans_index);

}  // namespace nuvra::version
