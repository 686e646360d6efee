#include "session/password_keeper.hpp"

#include <string_view>
#include <unordered_set>

namespace nuvra::session {

void drop_unreferenced(PasswordKeeper& keeper, const ListWrite& write,
                       const std::vector<std::string>& made) {
    std::vector<std::string_view> candidates;
    auto consider = [&](const std::vector<std::string>& forms) {
        for (const auto& stored : forms)
            if (!stored.empty() && keeper.refers_outside(stored)) candidates.push_back(stored);
    };
    consider(made);
    if (write.held_before) consider(*write.held_before);
    // A list kept in the file only (thousands of encrypted forms) has nothing to look up.
    if (candidates.empty()) return;
    // Whatever the file still holds stays: in use, or a copy another entry shares.
    std::unordered_set<std::string_view> settled;
    if (write.held) settled.insert(write.held->begin(), write.held->end());
    for (const auto stored : candidates)
        if (settled.insert(stored).second) keeper.dropped(std::string(stored));
}

}  // namespace nuvra::session
