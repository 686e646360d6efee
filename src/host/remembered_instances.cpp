#include "host/remembered_instances.hpp"

#include <algorithm>

#include "host/scramble.hpp"
#include "runtime/profile.hpp"
#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

std::string key(const char* prefix, long n) { return prefix + runtime::String(n); }

std::string key_file(const session::Globals& g) { return g.g_directory_name + "nuvra.key"; }

}  // namespace

std::vector<RememberedInstance> read_remembered_instances(const session::Globals& g) {
    const std::string ini = g.ini_path();
    const auto count =
        runtime::Double(runtime::ProfileString(ini, kRememberedSection, "count", "0"));
    const long n = count ? std::clamp(static_cast<long>(*count), 0L, 10000L) : 0;
    std::vector<RememberedInstance> list;
    for (long i = 1; i <= n; ++i) {
        RememberedInstance r;
        r.name = runtime::ProfileString(ini, kRememberedSection, key("name_", i), "");
        r.connect = runtime::ProfileString(ini, kRememberedSection, key("connect_", i), "");
        r.user = runtime::ProfileString(ini, "instance", key("user_", i), "");
        const std::string stored = runtime::ProfileString(ini, "instance", key("passwrd_", i), "");
        r.password = unscramble(stored, g.scramble_code, key_file(g)).value_or("");
        list.push_back(std::move(r));
    }
    return list;
}

RememberedWrite write_remembered_instances(const session::Globals& g,
                                           const std::vector<RememberedInstance>& list) {
    RememberedWrite result;
    const std::string ini = g.ini_path();
    const auto old = runtime::Double(runtime::ProfileString(ini, kRememberedSection, "count", "0"));
    const long old_count = old ? static_cast<long>(*old) : 0;
    auto set = [&](const char* section, const std::string& k, const std::string& v) {
        result.written = runtime::SetProfileString(ini, section, k, v) == 1 && result.written;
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
    for (long j = i + 1; j <= std::min(old_count, 10000L); ++j) {
        set(kRememberedSection, key("name_", j), "");
        set(kRememberedSection, key("connect_", j), "");
        set("instance", key("user_", j), "");
        set("instance", key("passwrd_", j), "");
    }
    set(kRememberedSection, "count", runtime::String(i));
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
