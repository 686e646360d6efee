#include "host/startup.hpp"

#include <algorithm>
#include <fstream>

#include "db/interface_registry.hpp"
#include "db/local/local_server_file.hpp"
#include "host/demo_server.hpp"
#include "host/help_file.hpp"
#include "host/remembered_instances.hpp"
#include "host/secret_files.hpp"
#include "host/servers_directory.hpp"
#include "runtime/profile.hpp"
#include "runtime/strings.hpp"

namespace nuvra::host {
namespace {

namespace fs = std::filesystem;

// Writes the help file beside the INI file when it is missing; a failure only
// means help will say the file is missing.
void ensure_help_file(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) return;
    const fs::path temp = path.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << default_help_text();
        if (!out.flush()) {
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
}

// The remembered instance of the demo, offered by a first Connect dialog
// unless a logon is remembered already. Idempotent: a start that was
// interrupted half-way through may have written part of it.
void register_demo(session::Globals& g, const std::string& ini) {
    auto list = read_remembered_instances(g);
    const bool listed = std::ranges::any_of(
        list, [](const RememberedInstance& r) { return r.connect == kDemoServer; });
    if (!listed) {
        list.push_back({"Demo", kDemoServer, "", ""});
        write_remembered_instances(g, list);
    }
    const std::string last = runtime::ProfileString(ini, "Logon", "Database", "None");
    if (last == "None" || last.empty()) {
        runtime::SetProfileString(ini, "Logon", "Database", "Demo");
        runtime::SetProfileString(ini, "Logon", "ServerString", kDemoServer);
    }
    runtime::SetProfileString(ini, kDemoSection, "created", "1");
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
            register_demo(g, ini);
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
    ensure_help_file(dirs.data / kHelpFileName);
    return report;
}

}  // namespace nuvra::host
