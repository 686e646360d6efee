#include "host/remembered_instances.hpp"

#include <sodium.h>

#include <algorithm>
#include <optional>

#include "host/key_file.hpp"
#include "host/scramble.hpp"
#include "runtime/profile.hpp"
#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

std::string key(const char* prefix, long n) { return prefix + runtime::String(n); }

std::string key_file(const session::Globals& g) { return g.g_directory_name + "nuvra.key"; }

long count_of(const std::string& text) {
    const auto count = runtime::Double(text);
    return count && *count > 0 ? static_cast<long>(std::min(*count, 1e15)) : 0;
}

}  // namespace

long listed_remembered_instances(const session::Globals& g) {
    return count_of(runtime::ProfileString(g.ini_path(), kRememberedSection, "count", "0"));
}

std::vector<RememberedInstance> read_remembered_instances(const session::Globals& g) {
    const std::string ini = g.ini_path();
    // Each section is read in one go: thousands of entries, one look at the file.
    const auto names = runtime::ProfileSection(ini, kRememberedSection);
    const auto users = runtime::ProfileSection(ini, "instance");
    auto value = [](const auto& section, const std::string& k) {
        const auto it = section.find(k);
        return it == section.end() ? std::string() : it->second;
    };
    const long n = std::min(count_of(value(names, "count")), kMaxRemembered);
    std::vector<RememberedInstance> list;
    list.reserve(static_cast<std::size_t>(n));
    // The key file is read once, at the first password there is.
    std::optional<std::expected<FileKey, std::string>> file_key;
    std::optional<Unscrambler> unscrambler;
    for (long i = 1; i <= n; ++i) {
        RememberedInstance r;
        r.name = value(names, key("name_", i));
        r.connect = value(names, key("connect_", i));
        r.user = value(users, key("user_", i));
        const std::string stored = value(users, key("passwrd_", i));
        if (!stored.empty() && !file_key) {
            file_key = load_key(key_file(g));
            if (*file_key) {
                unscrambler.emplace(**file_key);
                sodium_memzero((*file_key)->data(), (*file_key)->size());
            }
        }
        if (!stored.empty() && unscrambler)
            r.password = (*unscrambler)(stored, g.scramble_code).value_or("");
        list.push_back(std::move(r));
    }
    return list;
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
    long i = 0;
    for (const auto& r : list) {
        ++i;
        set(kRememberedSection, key("name_", i), r.name);
        set(kRememberedSection, key("connect_", i), r.connect);
        set("instance", key("user_", i), r.user);
        std::string stored;
        if (!r.user.empty()) {
            auto scrambled = scramble(r.password, g.scramble_code, key_file(g));
            if (scrambled)
                stored = *scrambled;
            else
                result.password_problem = scrambled.error();
        }
        set("instance", key("passwrd_", i), stored);
    }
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
    g.g_instance_nbr = static_cast<int>(i);
    if (g.g_instance_index > g.g_instance_nbr) g.g_instance_index = 0;
}

std::vector<RememberedInstance> from_globals(const session::Globals& g) {
    std::vector<RememberedInstance> list;
    for (long i = 1; i <= g.g_instance_nbr; ++i)
        list.push_back(
            {g.g_instance.get(i), g.g_connect.get(i), g.g_user.get(i), g.g_passwrd.get(i)});
    return list;
}

}  // namespace nuvra::host
