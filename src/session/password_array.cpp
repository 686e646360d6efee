#include "session/password_array.hpp"

#include <stdexcept>

#include "session/password_keeper.hpp"

namespace nuvra::session {

PasswordArray::PasswordArray(std::initializer_list<std::string> passwords)
    : texts_(passwords), unopened_(passwords.size(), false), stored_(passwords.size()) {}

PasswordArray::PasswordArray(std::vector<std::string> stored, std::shared_ptr<const Opener> opener)
    : texts_(std::move(stored)), unopened_(texts_.size(), false), stored_(texts_.size()) {
    if (opener) open_ = [opener](const std::string& s) { return std::optional((*opener)(s)); };
    for (std::size_t i = 0; i < texts_.size(); ++i) unopened_[i] = open_ && !texts_[i].empty();
}

PasswordArray PasswordArray::kept_by(std::shared_ptr<PasswordKeeper> keeper,
                                     std::vector<std::string> stored) {
    PasswordArray passwords(std::move(stored), nullptr);
    if (keeper) {
        passwords.open_ = [keeper](const std::string& s) { return keeper->open(s); };
        for (std::size_t i = 0; i < passwords.texts_.size(); ++i)
            passwords.unopened_[i] = !passwords.texts_[i].empty();
    }
    return passwords;
}

std::string PasswordArray::get(long index) const {
    if (index < 1 || index > UpperBound()) return {};
    const auto i = static_cast<std::size_t>(index - 1);
    if (unopened_[i]) {
        std::optional<std::string> opened = open_(texts_[i]);
        if (!opened) return {};
        stored_[i] = std::move(texts_[i]);
        texts_[i] = std::move(*opened);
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
    if (index < 1) throw std::out_of_range("password index " + std::to_string(index));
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
