#include "session/password_keeper.hpp"

#include <unordered_set>

namespace nuvra::session {

void drop_unreferenced(PasswordKeeper& keeper, const ListWrite& write,
                       const std::vector<std::string>& made) {
    std::vector<std::string> candidates = made;
    if (write.held_before)
        candidates.insert(candidates.end(), write.held_before->begin(), write.held_before->end());
    // Whatever the file still holds stays: in use, or a copy another entry shares.
    std::unordered_set<std::string> settled;
    if (write.held) settled.insert(write.held->begin(), write.held->end());
    for (const auto& stored : candidates) {
        if (stored.empty() || !keeper.refers_outside(stored) || !settled.insert(stored).second)
            continue;
        keeper.dropped(stored);
    }
}

}  // namespace nuvra::session
