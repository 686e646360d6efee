#include "host/startup.hpp"

#include <algorithm>
#include <fstream>

#include "db/interface_registry.hpp"
#include "db/local/local_server_file.hpp"
#include "host/demo_server.hpp"
#include "host/help_copy.hpp"
#include "host/remembered_instances.hpp"
#include "host/remembered_passwords.hpp"
#include "host/secret_files.hpp"
#include "host/servers_directory.hpp"
#include "runtime/profile.hpp"
#include "runtime/strings.hpp"
#include "session/remembered_list.hpp"

namespace nuvra::host {
namespace {

namespace fs = std::filesystem;

// The remembered instance of the demo, offered by a first Connect dialog
// unless a logon is remembered already. It adds its own keys and touches no
// other entry: a list that names the demo already (by its connect string, or
// an entry called "Demo") gets nothing, and the demo goes after every entry
// the file holds, listed or not, so that a logon another workbench stored
// (such as a Windows one's "instance" keys) is never taken over. Idempotent:
// a start that was interrupted half-way through may have written part of it.
void register_demo(const std::string& ini) {
    session::edit_stored_list(
        ini,
        [](const session::StoredList& now) -> std::optional<std::vector<session::StoredInstance>> {
            const bool listed = std::ranges::any_of(now.entries, [](const auto& s) {
                return session::same_connect(s.connect, kDemoServer) ||
                       runtime::SameNoCase(runtime::Trim(s.name), "Demo");
            });
            if (listed) return std::nullopt;
            std::vector<session::StoredInstance> list = now.entries;
            list.insert(list.end(), now.beyond.begin(), now.beyond.end());
            list.push_back({"Demo", kDemoServer, "", ""});
            return list;
        });
    const std::string last = runtime::ProfileString(ini, "Logon", "Database", "None");
    if (last == "None" || last.empty()) {
        runtime::SetProfileString(ini, "Logon", "Database", "Demo");
        runtime::SetProfileString(ini, "Logon", "ServerString", kDemoServer);
    }
    runtime::SetProfileString(ini, kDemoSection, "created", "1");
}

// Why path cannot be the INI file: it is the key file, or a local server's
// file or directory. Decided by the files themselves, not their names.
std::string not_an_ini_file(const fs::path& ini, const runtime::WorkbenchDirs& dirs) {
    std::error_code ec;
    const fs::path key = dirs.config / "nuvra.key";
    if (ini.lexically_normal() == key.lexically_normal() || fs::equivalent(ini, key, ec))
        return "The INI file " + ini.string() +
               " would be the key file of the remembered passwords; choose another name (--ini).";
    if (fs::equivalent(ini, dirs.servers, ec) ||
        fs::equivalent(ini.parent_path(), dirs.servers, ec))
        return "The INI file " + ini.string() +
               " would lie among the local servers; choose another name (--ini).";
    std::ifstream in(ini, std::ios::binary);
    char header[16] = {};
    if (in.read(header, sizeof header) &&
        std::string_view(header, sizeof header) == std::string_view("SQLite format 3\0", 16))
        return "The file " + ini.string() +
               " is a local server, not an INI file; choose another name (--ini).";
    return {};
}

}  // namespace

std::expected<StartupReport, std::string> startup(session::Globals& g, const fs::path& dir,
                                                  const StartupOptions& options) {
    return startup(g, runtime::single_directory(dir), options);
}

std::expected<StartupReport, std::string> startup(session::Globals& g,
                                                  const runtime::WorkbenchDirs& dirs,
                                                  const StartupOptions& options) {
    std::error_code ec;
    if (!fs::is_directory(dirs.config, ec))
        return std::unexpected("The directory " + dirs.config.string() + " does not exist.");
    std::string directory = dirs.config.string();
    if (!directory.ends_with('/')) directory += '/';
    const fs::path& servers = dirs.servers;

    g.g_directory_name = directory;
    g.g_ini_file = options.ini_file;
    g.g_product_name = "Nuvra";
    g.g_nuvra_version = options.client_version;
    g.gs_product_release = " R1";
    g.gs_product_status = "";

    const std::string ini = g.ini_path();
    if (auto problem = not_an_ini_file(ini, dirs); !problem.empty())
        return std::unexpected(problem);
    if (!runtime::FileExists(ini)) {
        if (!runtime::CreateEmptyFile(ini))
            return std::unexpected("The INI file " + ini + " cannot be created.");
        // The Connect dialog gives a file it makes these two keys, and a later
        // start relies on them; made here first, the file must read the same.
        // (Unless a start running at the same moment has written them.)
        constexpr const char* kAbsent = "\x01";
        if (runtime::ProfileString(ini, "Logon", "Database", kAbsent) == kAbsent) {
            runtime::SetProfileString(ini, "Logon", "Database", "");
            runtime::SetProfileString(ini, "Logon", "ServerString", "");
        }
    }
    // Where a person keeps the Oracle client, when the system cannot find it.
    const std::string client_dir = runtime::ProfileString(ini, "Oracle", "client_dir", "");
    g.db_interfaces = std::make_shared<db::InterfaceRegistry>(
        servers, db::OracleClientSettings::from_environment(client_dir));

    g.scramble_code = runtime::ProfileString(ini, "Settings", "scramble_code", "");
    if (g.scramble_code.empty()) {
        g.scramble_code = "VKMP";
        runtime::SetProfileString(ini, "Settings", "scramble_code", g.scramble_code);
    }
    KeyringSettings keyring = keyring_settings_from_environment(options.keyring);
    if (keyring_switched_off(runtime::ProfileString(ini, "Settings", "keyring", "")))
        keyring.on = false;
    remembered_passwords(g)->use_keyring(keyring);

    StartupReport report;
    report.servers_problem = prepare_servers_directory(servers);
    // The demo is made once per directory: a person may set its accounts in
    // the INI file beforehand, and one who deletes it later is not overruled.
    // Until "created" is written, every start finishes what an interrupted
    // one began.
    if (report.servers_problem.empty() &&
        runtime::ProfileString(ini, kDemoSection, "created", "") != "1") {
        auto made = ensure_demo_server(servers, demo_accounts(ini),
                                       runtime::String(options.client_version, g.decimal_separator),
                                       runtime::String(options.base_version, g.decimal_separator),
                                       options.hash_strength);
        if (made) {
            register_demo(ini);
            report.demo_created = true;
        } else {
            report.demo_problem = made.error();
        }
    }

    const LoadedInstances loaded = load_remembered_instances(g);
    report.notices = guard_secret_files(dirs.config, ini, loaded.passwords);
    if (loaded.listed > kMaxRemembered)
        report.notices.push_back("the INI file lists " + std::to_string(loaded.listed) +
                                 " remembered instances; only the first " +
                                 std::to_string(kMaxRemembered) + " are read");
    // A failure only means help will say the file is missing.
    g.help_file = settle_help_file(dirs.data, options.installed_help).string();
    return report;
}

}  // namespace nuvra::host
