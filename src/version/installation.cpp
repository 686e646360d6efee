#include "version/installation.hpp"

namespace nuvra::version {

bool run_installation(session::Environment& env, const std::string& user_id) {
    env.host.open_w_install(user_id);
    auto& outcome = env.g.message.StringParm;
    if (outcome && *outcome == "failed") {
        outcome.reset();
        return false;
    }
    return true;
}

}  // namespace nuvra::version
