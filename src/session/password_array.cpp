#include "session/password_array.hpp"

#include <algorithm>
#include <stdexcept>

#include "session/password_keeper.hpp"

namespace nuvra::session {

PasswordArray::PasswordArray(std::initializer_list<std::string> passwords)
    : size_(passwords.size()) {
    for (const auto& p : passwords) given_.push_back(p);
}

PasswordArray::PasswordArray(std::vector<std::string> stored, std::shared_ptr<const Opener> opener)
    : plain_(!opener), size_(stored.size()) {
    for (const auto& s : stored) given_.push_back(s);
    if (opener) open_ = [opener](const std::string& s) { return std::optional((*opener)(s)); };
}

PasswordArray PasswordArray::kept_by(std::shared_ptr<PasswordKeeper> keeper,
                                     runtime::TextList stored) {
    PasswordArray passwords;
    passwords.size_ = stored.size();
    passwords.given_ = std::move(stored);
    if (keeper) {
        passwords.plain_ = false;
        passwords.open_ = [keeper](const std::string& s) { return keeper->open(s); };
    }
    return passwords;
}

std::string PasswordArray::get(long index) const {
    if (index < 1 || index > UpperBound()) return {};
    const auto i = static_cast<std::size_t>(index - 1);
    if (const auto it = opened_.find(i); it != opened_.end()) return it->second;
    const std::string_view given = i < given_.size() ? given_[i] : std::string_view();
    if (plain_ || given.empty()) return std::string(given);
    std::optional<std::string> opened = open_(std::string(given));
    if (!opened) return {};
    return opened_.emplace(i, std::move(*opened)).first->second;
}

std::string PasswordArray::stored(long index) const {
    if (index < 1 || index > UpperBound()) return {};
    const auto i = static_cast<std::size_t>(index - 1);
    if (const auto it = stored_now_.find(i); it != stored_now_.end()) return it->second;
    return plain_ || i >= given_.size() ? std::string() : std::string(given_[i]);
}

void PasswordArray::set(long index, std::string password, std::string stored_form) {
    if (index < 1) throw std::out_of_range("password index " + std::to_string(index));
    const auto i = static_cast<std::size_t>(index - 1);
    size_ = std::max(size_, i + 1);
    opened_[i] = std::move(password);
    stored_now_[i] = std::move(stored_form);
}

}  // namespace nuvra::session
