#include "version/installation.hpp"

namespace nuvra::version {

bool run_installation(session::Environment& env, const std::string& user_id, int trans_index) {
    env.host.open_w_install(user_id, trans_index);
    auto& outcome = env.g.message.StringParm;
    if (outcome && *outcome == "failed") {
        outcome.reset();
        return false;
    }
    return true;
}

}  // namespace nuvra::version
