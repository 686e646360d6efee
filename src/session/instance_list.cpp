#include "session/instance_list.hpp"

#include <stdexcept>

namespace nuvra::session {

InstanceList::InstanceList(std::initializer_list<RememberedInstance> entries) {
    for (const auto& entry : entries) add(entry);
}

void InstanceList::load(std::vector<StoredInstance> stored,
                        std::shared_ptr<PasswordKeeper> keeper) {
    StoredColumns columns;
    for (const auto& s : stored) {
        columns.name.push_back(s.name);
        columns.connect.push_back(s.connect);
        columns.user.push_back(s.user);
        columns.password.push_back(s.password);
    }
    columns.read = stored.size();
    load(std::move(columns), std::move(keeper));
}

void InstanceList::load(StoredColumns stored, std::shared_ptr<PasswordKeeper> keeper) {
    for (auto* column : {&stored.name, &stored.connect, &stored.user, &stored.password})
        column->resize(stored.read);
    names_ = runtime::TextArray(std::move(stored.name));
    connects_ = runtime::TextArray(std::move(stored.connect));
    users_ = runtime::TextArray(std::move(stored.user));
    passwords_ = PasswordArray::kept_by(std::move(keeper), std::move(stored.password));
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
