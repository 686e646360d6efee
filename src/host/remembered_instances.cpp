#include "host/remembered_instances.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "host/key_file.hpp"
#include "host/scramble.hpp"
#include "runtime/profile.hpp"
#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

std::string key(const char* prefix, long n) { return prefix + runtime::String(n); }

std::string key_file(const session::Globals& g) { return g.g_directory_name + "nuvra.key"; }

long count_of(std::string_view text) {
    const auto count = runtime::Double(text);
    return count && *count > 0 ? static_cast<long>(std::min(*count, 1e15)) : 0;
}

// The field and the entry N of a key such as "name_N", N as the list writes
// it (no sign, no leading zero), as a lookup of that key would find it;
// nullopt for any other key or an N beyond the entries that are read.
struct EntryField {
    int field;  // the index in prefixes
    long n;
};
using Prefixes = std::array<std::string_view, 2>;
std::optional<EntryField> entry_field(std::string_view key, const Prefixes& prefixes) {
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
            return EntryField{static_cast<int>(f), n};
    return std::nullopt;
}

// The list as the INI file holds it, a column per field, each password as
// stored (encrypted). Each section is read in one pass, as thousands of
// entries come in two sections; where a key is written twice the first
// counts, as for a lookup.
struct StoredList {
    enum Field { name, connect, user, password };
    std::array<std::vector<std::string>, 4> columns;
    long listed = 0;  // the count the file gives, read or not
};

StoredList stored_list(const std::string& ini) {
    StoredList stored;
    auto& columns = stored.columns;
    std::vector<unsigned char> seen;  // per entry, a bit per field already read
    auto put = [&](long n, int field, std::string_view value) {
        const auto i = static_cast<std::size_t>(n - 1);
        if (i >= seen.size()) {
            for (auto& column : columns) {
                // Room for every entry that can be read: only what is used is touched.
                if (seen.empty()) column.reserve(static_cast<std::size_t>(kMaxRemembered));
                column.resize(i + 1);
            }
            seen.resize(i + 1);
        }
        if (seen[i] & (1 << field)) return;
        seen[i] |= static_cast<unsigned char>(1 << field);
        columns[static_cast<std::size_t>(field)][i].assign(value);
    };
    constexpr Prefixes kListed{"name_", "connect_"}, kLogons{"user_", "passwrd_"};
    std::optional<std::string> count;
    runtime::ProfileSection(ini, kRememberedSection, [&](std::string_view k, std::string_view v) {
        if (const auto e = entry_field(k, kListed))
            put(e->n, StoredList::name + e->field, v);
        else if (!count && runtime::SameNoCase(k, "count"))
            count.emplace(v);
        return true;
    });
    stored.listed = count_of(count.value_or("0"));
    const auto read = static_cast<std::size_t>(std::min(stored.listed, kMaxRemembered));
    // Nothing past the count is read, so the passwords of dropped entries are not either.
    runtime::ProfileSection(ini, "instance", [&](std::string_view k, std::string_view v) {
        if (const auto e = entry_field(k, kLogons); e && static_cast<std::size_t>(e->n) <= read)
            put(e->n, StoredList::user + e->field, v);
        return true;
    });
    for (auto& column : columns) column.resize(read);
    return stored;
}

// Opens stored passwords under the key file; none without one.
std::shared_ptr<Unscrambler> unscrambler_for(const session::Globals& g) {
    auto file_key = load_key(key_file(g));
    if (!file_key) return nullptr;
    auto unscrambler = std::make_shared<Unscrambler>(*file_key);
    sodium_memzero(file_key->data(), file_key->size());
    return unscrambler;
}

// The host globals now hold count remembered instances.
void settle_count(session::Globals& g, long count) {
    g.g_instance_nbr = static_cast<int>(count);
    if (g.g_instance_index > g.g_instance_nbr) g.g_instance_index = 0;
}

}  // namespace

long listed_remembered_instances(const session::Globals& g) {
    return count_of(runtime::ProfileString(g.ini_path(), kRememberedSection, "count", "0"));
}

std::vector<RememberedInstance> read_remembered_instances(const session::Globals& g) {
    StoredList stored = stored_list(g.ini_path());
    std::vector<RememberedInstance> list(stored.columns[StoredList::name].size());
    // The key file is read once, at the first password there is.
    std::optional<std::shared_ptr<Unscrambler>> unscrambler;
    for (std::size_t i = 0; i < list.size(); ++i) {
        RememberedInstance& r = list[i];
        r.name = std::move(stored.columns[StoredList::name][i]);
        r.connect = std::move(stored.columns[StoredList::connect][i]);
        r.user = std::move(stored.columns[StoredList::user][i]);
        const std::string& value = stored.columns[StoredList::password][i];
        if (value.empty()) continue;
        if (!unscrambler) unscrambler = unscrambler_for(g);
        r.password = *unscrambler ? (**unscrambler)(value, g.scramble_code).value_or("") : "";
    }
    return list;
}

LoadedInstances load_remembered_instances(session::Globals& g) {
    StoredList stored = stored_list(g.ini_path());
    auto& passwords = stored.columns[StoredList::password];
    const bool any = std::ranges::any_of(passwords, [](const auto& p) { return !p.empty(); });
    const long count = static_cast<long>(passwords.size());
    g.g_instance = runtime::Array<std::string>(std::move(stored.columns[StoredList::name]));
    g.g_connect = runtime::Array<std::string>(std::move(stored.columns[StoredList::connect]));
    g.g_user = runtime::Array<std::string>(std::move(stored.columns[StoredList::user]));
    std::shared_ptr<const session::PasswordArray::Opener> opener;
    if (any) {
        // Opened as the file held them at start-up; without a key file, none opens.
        opener = std::make_shared<const session::PasswordArray::Opener>(
            [unscrambler = unscrambler_for(g), code = g.scramble_code](const std::string& value) {
                return unscrambler ? (*unscrambler)(value, code).value_or("") : "";
            });
    }
    g.g_passwrd = session::PasswordArray(std::move(passwords), std::move(opener));
    settle_count(g, count);
    return {stored.listed, any};
}

RememberedWrite write_remembered_instances(const session::Globals& g,
                                           const std::vector<RememberedInstance>& list) {
    RememberedWrite result;
    const std::string ini = g.ini_path();
    const long old_count = listed_remembered_instances(g);
    std::vector<runtime::ProfileEntry> entries;
    auto set = [&](const char* section, const std::string& k, const std::string& v) {
        entries.push_back({section, k, v});
    };
    // The key file is read (or made) once, at the first password there is.
    std::optional<std::expected<FileKey, std::string>> file_key;
    long i = 0;
    for (const auto& r : list) {
        ++i;
        set(kRememberedSection, key("name_", i), r.name);
        set(kRememberedSection, key("connect_", i), r.connect);
        set("instance", key("user_", i), r.user);
        std::string stored;
        if (!r.user.empty() && !r.password.empty()) {
            if (!file_key) file_key = load_or_create_key(key_file(g));
            auto scrambled = *file_key ? scramble(r.password, g.scramble_code, **file_key)
                                       : std::unexpected(file_key->error());
            if (scrambled)
                stored = *scrambled;
            else
                result.password_problem = scrambled.error();
        }
        set("instance", key("passwrd_", i), stored);
    }
    if (file_key && *file_key) sodium_memzero((*file_key)->data(), (*file_key)->size());
    for (long j = i + 1; j <= std::min(old_count, kMaxRemembered); ++j) {
        set(kRememberedSection, key("name_", j), "");
        set(kRememberedSection, key("connect_", j), "");
        set("instance", key("user_", j), "");
        set("instance", key("passwrd_", j), "");
    }
    set(kRememberedSection, "count", runtime::String(i));
    // One replacement of the file: a list of thousands is not written thousands of times.
    result.written = runtime::SetProfileStrings(ini, entries) == 1;
    return result;
}

void load_into_globals(session::Globals& g, const std::vector<RememberedInstance>& list) {
    g.g_instance = {};
    g.g_connect = {};
    g.g_user = {};
    g.g_passwrd = {};
    long i = 0;
    for (const auto& r : list) {
        ++i;
        g.g_instance.set(i, r.name);
        g.g_connect.set(i, r.connect);
        g.g_user.set(i, r.user);
        g.g_passwrd.set(i, r.password);
    }
    settle_count(g, i);
}

std::vector<RememberedInstance> from_globals(const session::Globals& g) {
    std::vector<RememberedInstance> list;
    for (long i = 1; i <= g.g_instance_nbr; ++i)
        list.push_back(
            {g.g_instance.get(i), g.g_connect.get(i), g.g_user.get(i), g.g_passwrd.get(i)});
    return list;
}

}  // namespace nuvra::host
