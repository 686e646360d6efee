#include "session/password_array.hpp"

namespace nuvra::session {

PasswordArray::PasswordArray(std::initializer_list<std::string> passwords)
    : texts_(passwords), unopened_(passwords.size(), false), stored_(passwords.size()) {}

PasswordArray::PasswordArray(std::vector<std::string> stored, std::shared_ptr<const Opener> opener)
    : texts_(std::move(stored)),
      unopened_(texts_.size(), false),
      stored_(texts_.size()),
      opener_(std::move(opener)) {
    for (std::size_t i = 0; i < texts_.size(); ++i) unopened_[i] = opener_ && !texts_[i].empty();
}

std::string PasswordArray::get(long index) const {
    if (index < 1 || index > UpperBound()) return {};
    const auto i = static_cast<std::size_t>(index - 1);
    if (unopened_[i]) {
        std::string opened = (*opener_)(texts_[i]);
        stored_[i] = std::move(texts_[i]);
        texts_[i] = std::move(opened);
        unopened_[i] = false;
    }
    return texts_[i];
}

const std::string& PasswordArray::stored(long index) const {
    static const std::string none;
    if (index < 1 || index > UpperBound()) return none;
    const auto i = static_cast<std::size_t>(index - 1);
    return unopened_[i] ? texts_[i] : stored_[i];
}

void PasswordArray::set(long index, std::string password, std::string stored_form) {
    const auto i = static_cast<std::size_t>(index - 1);
    if (i >= texts_.size()) {
        texts_.resize(i + 1);
        unopened_.resize(i + 1);
        stored_.resize(i + 1);
    }
    texts_[i] = std::move(password);
    unopened_[i] = false;
    stored_[i] = std::move(stored_form);
}

}  // namespace nuvra::session
