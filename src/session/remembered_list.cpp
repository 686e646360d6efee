#include "session/remembered_list.hpp"

#include <algorithm>
#include <array>

#include "runtime/private_place.hpp"
#include "runtime/profile_text.hpp"
#include "runtime/strings.hpp"

namespace nuvra::session {
namespace {

using Visit = std::function<bool(std::string_view key, std::string_view value)>;
// Reads a section; before the first visit, kept is what its values lie in
// (left empty where they are to be copied).
using Sections =
    std::function<void(const char* section, const Visit& each, runtime::KeptText& kept)>;

long count_of(std::string_view text) {
    const auto count = runtime::Double(text);
    return count && *count > 0 ? static_cast<long>(std::min(*count, 1e15)) : 0;
}

enum Field { name, connect, user, password };
constexpr std::array<std::string_view, 2> kListed{"name_", "connect_"},
    kLogons{"user_", "passwrd_"};

// The field and the entry N of a key such as "name_N", N as the list writes
// it (no sign, no leading zero), as a lookup of that key would find it;
// nullopt for any other key or an N beyond the entries that are read.
struct EntryField {
    int field;
    long n;
};
std::optional<EntryField> entry_field(std::string_view key,
                                      const std::array<std::string_view, 2>& prefixes,
                                      int first_field) {
    std::size_t digits = key.size();
    while (digits > 0 && key[digits - 1] >= '0' && key[digits - 1] <= '9') --digits;
    const std::size_t length = key.size() - digits;
    if (length == 0 || length > 5 || key[digits] == '0') return std::nullopt;
    long n = 0;
    for (std::size_t i = digits; i < key.size(); ++i) n = n * 10 + (key[i] - '0');
    if (n > kMaxRemembered) return std::nullopt;
    const std::string_view prefix = key.substr(0, digits);
    for (std::size_t f = 0; f < prefixes.size(); ++f)
        if (prefix == prefixes[f] || runtime::SameNoCase(prefix, prefixes[f]))
            return EntryField{first_field + static_cast<int>(f), n};
    return std::nullopt;
}

// Entries and the columns of a list name their fields alike: the field of
// an entry, or the column of a list.
template <class Fields>
auto& field_of(Fields& s, int field) {
    switch (field) {
        case name:
            return s.name;
        case connect:
            return s.connect;
        case user:
            return s.user;
        default:
            return s.password;
    }
}

// Each section is read in one pass, as thousands of entries come in two
// sections; where a key is written twice the first counts, as for a lookup.
StoredColumns collect(const Sections& sections) {
    StoredColumns columns;
    std::vector<unsigned char>& seen = columns.present;  // per entry, a bit per field read
    long highest = 0;                                    // the last entry with a value
    // A large list's texts stay where the file's text is kept, not copied.
    runtime::KeptText kept;
    auto put = [&](const EntryField& e, std::string_view value) {
        const auto i = static_cast<std::size_t>(e.n - 1);
        if (i >= seen.size()) seen.resize(i + 1);
        if (seen[i] & (1 << e.field)) return;
        seen[i] |= static_cast<unsigned char>(1 << e.field);
        field_of(columns, e.field).assign(i, value, kept);
        if (!value.empty()) highest = std::max(highest, e.n);
    };
    bool counted = false;
    sections(
        kRememberedSection,
        [&](std::string_view k, std::string_view v) {
            if (const auto e = entry_field(k, kListed, name)) {
                put(*e, v);
            } else if (!counted && runtime::SameNoCase(k, "count")) {
                counted = true;
                columns.listed = count_of(v);
                columns.read = static_cast<std::size_t>(std::min(columns.listed, kMaxRemembered));
                // Room for the list once, where the count comes before it.
                for (int f = name; f <= password; ++f) field_of(columns, f).reserve(columns.read);
                seen.reserve(columns.read);
            }
            return true;
        },
        kept);
    sections(
        kLogonSection,
        [&](std::string_view k, std::string_view v) {
            if (const auto e = entry_field(k, kLogons, user)) put(*e, v);
            return true;
        },
        kept);
    const std::size_t all = std::max(columns.read, static_cast<std::size_t>(highest));
    for (int f = name; f <= password; ++f) field_of(columns, f).resize(all);
    seen.resize(all);
    return columns;
}

StoredList list_of(const StoredColumns& columns) {
    StoredList list;
    list.listed = columns.listed;
    list.present = columns.present;
    const std::size_t all = columns.present.size();
    list.entries.reserve(columns.read);
    for (std::size_t i = 0; i < all; ++i) {
        auto& part = i < columns.read ? list.entries : list.beyond;
        part.push_back({std::string(columns.name[i]), std::string(columns.connect[i]),
                        std::string(columns.user[i]), std::string(columns.password[i])});
    }
    return list;
}

std::string key(std::string_view prefix, long n) {
    return std::string(prefix) + runtime::String(n);
}

// The keys that make the file hold after in place of before.
std::vector<runtime::ProfileEntry> changes(const StoredList& before,
                                           const std::vector<StoredInstance>& after) {
    static const StoredInstance none;
    auto old_at = [&](std::size_t i) -> const StoredInstance& {
        if (i < before.entries.size()) return before.entries[i];
        i -= before.entries.size();
        return i < before.beyond.size() ? before.beyond[i] : none;
    };
    const std::array<std::pair<const char*, std::string_view>, 4> keys{
        {{kRememberedSection, kListed[0]},
         {kRememberedSection, kListed[1]},
         {kLogonSection, kLogons[0]},
         {kLogonSection, kLogons[1]}}};
    std::vector<runtime::ProfileEntry> entries;
    entries.reserve(4 * std::max(after.size(), before.entries.size()) + 1);
    auto set_fields = [&](std::size_t i, const StoredInstance& now) {
        const StoredInstance& old = old_at(i);
        if (now == old) return;
        const unsigned present = i < before.present.size() ? before.present[i] : 0;
        for (int f = 0; f < 4; ++f)
            if (field_of(now, f) != field_of(old, f) || !(present & (1u << f)))
                entries.push_back(
                    {keys[static_cast<std::size_t>(f)].first,
                     key(keys[static_cast<std::size_t>(f)].second, static_cast<long>(i + 1)),
                     field_of(now, f)});
    };
    for (std::size_t i = 0; i < after.size(); ++i) set_fields(i, after[i]);
    // Entries that are no longer listed lose what they held.
    for (std::size_t i = after.size(); i < before.entries.size(); ++i) set_fields(i, none);
    if (static_cast<long>(after.size()) != before.listed)
        entries.push_back(
            {kRememberedSection, "count", runtime::String(static_cast<long>(after.size()))});
    return entries;
}

bool any_password(const std::vector<StoredInstance>& list) {
    return std::ranges::any_of(list, [](const StoredInstance& s) { return !s.password.empty(); });
}

// Whether after stores a password that before did not have at its place.
bool new_password(const StoredList& before, const std::vector<StoredInstance>& after) {
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i].password.empty()) continue;
        const StoredInstance* old = i < before.entries.size() ? &before.entries[i]
                                    : i - before.entries.size() < before.beyond.size()
                                        ? &before.beyond[i - before.entries.size()]
                                        : nullptr;
        if (!old || old->password != after[i].password) return true;
    }
    return false;
}

// The stored passwords of a list as the file holds it.
std::vector<std::string> passwords_of(const StoredList& list) {
    std::vector<std::string> held;
    for (const auto* part : {&list.entries, &list.beyond})
        for (const auto& s : *part)
            if (!s.password.empty()) held.push_back(s.password);
    return held;
}

// The stored passwords the file holds once changes(before, after) is written:
// after's, and those past the list that neither after nor the blanking reach.
std::vector<std::string> passwords_after(const StoredList& before,
                                         const std::vector<StoredInstance>& after) {
    std::vector<std::string> held;
    for (const auto& s : after)
        if (!s.password.empty()) held.push_back(s.password);
    const std::size_t first_beyond = before.entries.size();
    for (std::size_t j = 0; j < before.beyond.size(); ++j)
        if (first_beyond + j >= after.size() && !before.beyond[j].password.empty())
            held.push_back(before.beyond[j].password);
    return held;
}

}  // namespace

StoredColumns read_stored_columns(const std::string& ini) {
    return collect([&](const char* section, const Visit& each, runtime::KeptText& kept) {
        runtime::ProfileSection(ini, section, each, &kept);
    });
}

StoredList read_stored_list(const std::string& ini) { return list_of(read_stored_columns(ini)); }

StoredList stored_list_of(const runtime::ProfileText& text) {
    // Read to be edited, and not kept: copied.
    return list_of(collect([&](const char* section, const Visit& each, runtime::KeptText&) {
        text.section(section, each);
    }));
}

bool same_connect(std::string_view a, std::string_view b) {
    auto plain = [](std::string_view s) {
        const std::string trimmed = runtime::Trim(std::string(s));
        return trimmed.starts_with('@') ? trimmed.substr(1) : trimmed;
    };
    // Aliases are compared as Oracle compares them, without regard to case.
    return runtime::SameNoCase(plain(a), plain(b));
}

long find_stored(const std::vector<StoredInstance>& entries, const std::string& name,
                 const std::string& connect, long hint) {
    auto is = [&](long n) {
        const StoredInstance& s = entries[static_cast<std::size_t>(n - 1)];
        return s.name == name && s.connect == connect;
    };
    if (hint >= 1 && hint <= static_cast<long>(entries.size()) && is(hint)) return hint;
    for (long n = 1; n <= static_cast<long>(entries.size()); ++n)
        if (is(n)) return n;
    return 0;
}

ListWrite edit_stored_list(const std::string& ini, const ListEdit& edit,
                           std::chrono::milliseconds lock_wait) {
    ListWrite result;
    std::optional<std::vector<std::string>> held_after;
    const auto entries = [&](const runtime::ProfileText& now, bool& owner_only) {
        const StoredList before = stored_list_of(now);
        result.held_before = passwords_of(before);
        const auto after = edit(before);
        if (!after) return std::vector<runtime::ProfileEntry>{};
        // A password goes only where no other user can read or swap the file.
        if (new_password(before, *after)) {
            result.unsafe = runtime::private_file_problem(ini);
            if (!result.unsafe.empty()) return std::vector<runtime::ProfileEntry>{};
        }
        owner_only = any_password(*after);
        held_after = passwords_after(before, *after);
        return changes(before, *after);
    };
    result.write = runtime::EditProfile(ini, entries, {.lock_wait = lock_wait});
    result.held = result.write == runtime::ProfileWrite::written && held_after ? held_after
                                                                               : result.held_before;
    return result;
}

std::string list_write_problem(const std::string& ini, const ListWrite& write) {
    if (!write.unsafe.empty()) return write.unsafe;
    switch (write.write) {
        case runtime::ProfileWrite::written:
        case runtime::ProfileWrite::unchanged:
            return {};
        case runtime::ProfileWrite::locked:
            return "the INI file " + ini + " stayed locked by another program";
        case runtime::ProfileWrite::refused:
            return "the INI file " + ini + " is read-only or cannot hold the entries";
        case runtime::ProfileWrite::failed:
            break;
    }
    return "the INI file " + ini + " cannot be written";
}

}  // namespace nuvra::session
