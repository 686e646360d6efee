#include "session/instance_list.hpp"

#include <stdexcept>

namespace nuvra::session {

InstanceList::InstanceList(std::initializer_list<RememberedInstance> entries) {
    for (const auto& entry : entries) add(entry);
}

void InstanceList::load(std::vector<StoredInstance> stored,
                        std::shared_ptr<PasswordKeeper> keeper) {
    std::vector<std::string> names, connects, users, passwords;
    names.reserve(stored.size());
    connects.reserve(stored.size());
    users.reserve(stored.size());
    passwords.reserve(stored.size());
    for (auto& s : stored) {
        names.push_back(std::move(s.name));
        connects.push_back(std::move(s.connect));
        users.push_back(std::move(s.user));
        passwords.push_back(std::move(s.password));
    }
    names_ = runtime::Array<std::string>(std::move(names));
    connects_ = runtime::Array<std::string>(std::move(connects));
    users_ = runtime::Array<std::string>(std::move(users));
    passwords_ = PasswordArray::kept_by(std::move(keeper), std::move(passwords));
}

void InstanceList::add(RememberedInstance entry) {
    const long n = count() + 1;
    names_.set(n, std::move(entry.name));
    connects_.set(n, std::move(entry.connect));
    users_.set(n, std::move(entry.user));
    passwords_.set(n, std::move(entry.password));
}

void InstanceList::remember(long n, std::string user, std::string password, std::string stored) {
    if (n < 1 || n > count())
        throw std::out_of_range("no remembered instance " + std::to_string(n));
    users_.set(n, std::move(user));
    passwords_.set(n, std::move(password), std::move(stored));
}

std::vector<RememberedInstance> InstanceList::entries() const {
    std::vector<RememberedInstance> list;
    list.reserve(static_cast<std::size_t>(count()));
    for (long i = 1; i <= count(); ++i)
        list.push_back({names_.get(i), connects_.get(i), users_.get(i), passwords_.get(i)});
    return list;
}

}  // namespace nuvra::session
