#include "host/remembered_instances.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "host/remembered_passwords.hpp"
#include "runtime/profile.hpp"
#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

using session::StoredInstance;
using session::StoredList;

// Opens and makes stored passwords through the keeper, and lets go of what the
// file no longer refers to once a write is done. What the keyring has to say
// waits until then: no one is asked anything while the INI file is locked.
class Passwords {
  public:
    explicit Passwords(std::shared_ptr<RememberedPasswords> keeper) : keeper_(std::move(keeper)) {
        keeper_->hold();
    }
    ~Passwords() { keeper_->release(); }
    Passwords(const Passwords&) = delete;
    Passwords& operator=(const Passwords&) = delete;

    std::optional<std::string> open(const std::string& stored) {
        if (stored.empty()) return std::string();
        return keeper_->open(stored);
    }
    // The stored form of a new password; "" (and problem says why) when it
    // cannot be made.
    std::string make(const std::string& text, const std::string& instance,
                     const std::string& user) {
        if (text.empty()) return {};
        auto made = keeper_->make(text, instance, user);
        if (made) {
            // Only a form that refers outside the file has anything to let go of.
            if (keeper_->refers_outside(*made)) made_.push_back(*made);
            return std::move(*made);
        }
        problem = made.error();
        return {};
    }
    void settle(const session::ListWrite& write) {
        session::drop_unreferenced(*keeper_, write, made_);
    }
    std::string problem;

  private:
    std::shared_ptr<RememberedPasswords> keeper_;
    std::vector<std::string> made_;
};

// The globals from the list as stored, as the file held it now: each
// password opened when first read, in the keyring or under the key file.
template <class Stored>  // a vector of entries, or the file's columns
void load_stored(session::Globals& g, Stored list) {
    g.remembered.load(std::move(list), remembered_passwords(g));
    if (g.g_instance_index > g.g_instance_nbr()) g.g_instance_index = 0;
}

RememberedWrite result_of(const session::Globals& g, const session::ListWrite& write,
                          const Passwords& passwords) {
    RememberedWrite result;
    result.written = write.written();
    result.problem = session::list_write_problem(g.ini_path(), write);
    result.password_problem = passwords.problem;
    return result;
}

StoredInstance stored_from(const RememberedInstance& r, Passwords& passwords) {
    return {r.name, r.connect, r.user,
            r.user.empty() ? std::string() : passwords.make(r.password, r.name, r.user)};
}

// Which entry of base each entry of edited is, or -1 for a new one. Entries
// of one name and connect string pair first; of the rest, those between the
// same such pairs pair in order (an entry renamed or moved to another
// server). An entry of base that no entry of edited is was removed.
std::vector<long> origins(const std::vector<RememberedInstance>& base,
                          const std::vector<RememberedInstance>& edited) {
    std::map<std::pair<std::string, std::string>, std::deque<long>> by_identity;
    for (long b = 0; b < static_cast<long>(base.size()); ++b)
        by_identity[{base[b].name, base[b].connect}].push_back(b);
    std::vector<long> origin(edited.size(), -1);
    std::vector<bool> paired(base.size(), false);
    for (std::size_t e = 0; e < edited.size(); ++e) {
        auto& queue = by_identity[{edited[e].name, edited[e].connect}];
        if (queue.empty()) continue;
        origin[e] = queue.front();
        paired[static_cast<std::size_t>(queue.front())] = true;
        queue.pop_front();
    }
    // The rest, by the number of pairs before them.
    std::map<long, std::deque<long>> unpaired_base;
    long pairs_before = 0;
    for (std::size_t b = 0; b < base.size(); ++b) {
        if (paired[b])
            ++pairs_before;
        else
            unpaired_base[pairs_before].push_back(static_cast<long>(b));
    }
    pairs_before = 0;
    for (std::size_t e = 0; e < edited.size(); ++e) {
        if (origin[e] >= 0) {
            ++pairs_before;
            continue;
        }
        auto& queue = unpaired_base[pairs_before];
        if (queue.empty()) continue;
        origin[e] = queue.front();
        queue.pop_front();
    }
    return origin;
}

}  // namespace

std::vector<RememberedInstance> read_remembered_instances(const session::Globals& g) {
    StoredList stored = session::read_stored_list(g.ini_path());
    std::vector<RememberedInstance> list;
    list.reserve(stored.entries.size());
    Passwords passwords(remembered_passwords(g));
    for (auto& s : stored.entries)
        list.push_back({std::move(s.name), std::move(s.connect), std::move(s.user),
                        passwords.open(s.password).value_or("")});
    return list;
}

LoadedInstances load_remembered_instances(session::Globals& g) {
    session::StoredColumns stored = session::read_stored_columns(g.ini_path());
    const long listed = stored.listed;
    bool any = false;
    for (std::size_t i = 0; i < stored.read && !any; ++i) any = !stored.password[i].empty();
    load_stored(g, std::move(stored));
    return {listed, any};
}

RememberedWrite write_remembered_instances(const session::Globals& g,
                                           const std::vector<RememberedInstance>& list) {
    Passwords passwords(remembered_passwords(g));
    const auto written = session::edit_stored_list(g.ini_path(), [&](const StoredList& now) {
        std::vector<StoredInstance> after;
        after.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const RememberedInstance& r = list[i];
            const long at =
                session::find_stored(now.entries, r.name, r.connect, static_cast<long>(i + 1));
            const StoredInstance* old =
                at ? &now.entries[static_cast<std::size_t>(at - 1)] : nullptr;
            StoredInstance s{r.name, r.connect, r.user, {}};
            if (old && !old->password.empty()) {
                const auto opened = passwords.open(old->password);
                const bool same = !r.user.empty() && opened == r.password;
                const bool unreadable = !opened && r.password.empty() && old->user == r.user;
                if (same || unreadable) s.password = old->password;
            }
            if (s.password.empty() && !r.user.empty())
                s.password = passwords.make(r.password, r.name, r.user);
            after.push_back(std::move(s));
        }
        return std::optional(std::move(after));
    });
    passwords.settle(written);
    return result_of(g, written, passwords);
}

RememberedWrite merge_remembered_instances(session::Globals& g,
                                           const std::vector<RememberedInstance>& base,
                                           const std::vector<RememberedInstance>& edited) {
    const std::vector<long> origin = origins(base, edited);
    Passwords passwords(remembered_passwords(g));
    std::vector<StoredInstance> written_list;
    const auto written = session::edit_stored_list(g.ini_path(), [&](const StoredList& now) {
        // The file's entries by name and connect string.
        std::map<std::pair<std::string, std::string>, std::deque<std::size_t>> positions;
        for (std::size_t i = 0; i < now.entries.size(); ++i)
            positions[{now.entries[i].name, now.entries[i].connect}].push_back(i);
        std::vector<bool> taken(now.entries.size(), false);
        auto take = [&](const RememberedInstance& r) -> std::optional<std::size_t> {
            auto& queue = positions[{r.name, r.connect}];
            if (queue.empty()) return std::nullopt;
            const std::size_t at = queue.front();
            queue.pop_front();
            taken[at] = true;
            return at;
        };
        std::vector<bool> kept(base.size(), false);
        for (const long b : origin)
            if (b >= 0) kept[static_cast<std::size_t>(b)] = true;
        // What the person removed goes, as found in the file now.
        for (std::size_t b = 0; b < base.size(); ++b)
            if (!kept[b]) take(base[b]);

        std::vector<StoredInstance> after;
        after.reserve(now.entries.size() + edited.size());
        for (std::size_t e = 0; e < edited.size(); ++e) {
            const RememberedInstance& r = edited[e];
            if (origin[e] < 0) {
                after.push_back(stored_from(r, passwords));
                continue;
            }
            const RememberedInstance& b = base[static_cast<std::size_t>(origin[e])];
            const auto at = take(b);
            if (!at) {
                // Removed by another workbench meanwhile: only the person's change comes back.
                if (!(r == b)) after.push_back(stored_from(r, passwords));
                continue;
            }
            // Only what the person changed: the rest stays as the file has it now.
            StoredInstance s = now.entries[*at];
            s.name = r.name;
            s.connect = r.connect;
            if (r.user != b.user) s.user = r.user;
            if (r.password != b.password) s.password = passwords.make(r.password, r.name, r.user);
            after.push_back(std::move(s));
        }
        // Entries another workbench added meanwhile stay, after the person's.
        for (std::size_t i = 0; i < now.entries.size(); ++i)
            if (!taken[i]) after.push_back(now.entries[i]);
        // What lies past the list keeps its place: a longer list goes around it.
        if (!now.beyond.empty() && after.size() > now.entries.size())
            after.insert(after.begin() + static_cast<long>(now.entries.size()), now.beyond.begin(),
                         now.beyond.end());
        written_list = after;
        return std::optional(std::move(after));
    });
    passwords.settle(written);
    const RememberedWrite result = result_of(g, written, passwords);
    if (result.written) load_stored(g, std::move(written_list));
    return result;
}

}  // namespace nuvra::host
