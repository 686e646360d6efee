#include "session/password_array.hpp"

#include <algorithm>

namespace nuvra::session {

PasswordArray::PasswordArray(std::initializer_list<std::string> passwords)
    : count_(static_cast<long>(passwords.size())) {
    long index = 0;
    for (const auto& p : passwords) texts_[++index] = p;
}

PasswordArray::PasswordArray(long count, std::vector<bool> remembered,
                             std::shared_ptr<const Opener> opener)
    : count_(count), unopened_(std::move(remembered)), opener_(std::move(opener)) {
    unopened_.resize(opener_ ? static_cast<std::size_t>(count_) : 0);
}

std::string PasswordArray::get(long index) const {
    if (index < 1 || index > count_) return {};
    const auto i = static_cast<std::size_t>(index - 1);
    if (i < unopened_.size() && unopened_[i]) {
        unopened_[i] = false;
        texts_[index] = (*opener_)(index);
    }
    const auto it = texts_.find(index);
    return it == texts_.end() ? std::string() : it->second;
}

void PasswordArray::set(long index, std::string password) {
    count_ = std::max(count_, index);
    const auto i = static_cast<std::size_t>(index - 1);
    if (i < unopened_.size()) unopened_[i] = false;
    texts_[index] = std::move(password);
}

}  // namespace nuvra::session
