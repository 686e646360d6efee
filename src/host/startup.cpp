#include "host/startup.hpp"

#include <fstream>

#include "db/interface_registry.hpp"
#include "db/local/local_server_file.hpp"
#include "host/demo_server.hpp"
#include "host/help_file.hpp"
#include "host/remembered_instances.hpp"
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
    if (!runtime::FileExists(ini) && !runtime::CreateEmptyFile(ini))
        return std::unexpected("The INI file " + ini + " cannot be created.");
    // Where a person keeps the Oracle client, when the system cannot find it.
    const std::string client_dir = runtime::ProfileString(ini, "Oracle", "client_dir", "");
    g.db_interfaces = std::make_shared<db::InterfaceRegistry>(
        servers, db::OracleClientSettings::from_environment(client_dir));
    // The demo is made once per directory: a person may set its accounts in
    // the INI file beforehand, and one who deletes it later is not overruled.
    const auto demo_file = db::server_file(servers, kDemoServer);
    const bool first_start = demo_file && !fs::exists(*demo_file, ec) &&
                             runtime::ProfileString(ini, kDemoSection, "created", "") != "1";

    g.scramble_code = runtime::ProfileString(ini, "Settings", "scramble_code", "");
    if (g.scramble_code.empty()) {
        g.scramble_code = "VKMP";
        runtime::SetProfileString(ini, "Settings", "scramble_code", g.scramble_code);
    }

    StartupReport report;
    if (first_start) {
        const DemoAccounts accounts = demo_accounts(ini);
        auto made = create_demo_server(
            servers, accounts, runtime::String(options.client_version, g.decimal_separator),
            runtime::String(options.base_version, g.decimal_separator), options.hash_strength);
        if (made) {
            auto list = read_remembered_instances(g);
            list.push_back({"Demo", kDemoServer, "", ""});
            write_remembered_instances(g, list);
            // A first Connect dialog offers the demo, unless a logon is remembered already.
            if (runtime::ProfileString(ini, "Logon", "Database", "None") == "None") {
                runtime::SetProfileString(ini, "Logon", "Database", "Demo");
                runtime::SetProfileString(ini, "Logon", "ServerString", kDemoServer);
            }
            runtime::SetProfileString(ini, kDemoSection, "created", "1");
            report.demo_created = true;
        } else {
            report.demo_problem = made.error();
        }
    }

    load_into_globals(g, read_remembered_instances(g));
    if (const long listed = listed_remembered_instances(g); listed > kMaxRemembered)
        report.instances_problem = "the INI file lists " + std::to_string(listed) +
                                   " remembered instances; only the first " +
                                   std::to_string(kMaxRemembered) + " are read";
    ensure_help_file(dirs.data / kHelpFileName);
    return report;
}

}  // namespace nuvra::host
