#include "host/demo_server.hpp"

#include "db/local/local_server_admin.hpp"
#include "db/local/local_server_file.hpp"
#include "runtime/profile.hpp"

namespace nuvra::host {
namespace {

std::string setting(const std::string& ini, const char* key, const char* fallback) {
    const std::string value = runtime::ProfileString(ini, kDemoSection, key, "");
    if (!value.empty()) return value;
    runtime::SetProfileString(ini, kDemoSection, key, fallback);
    return fallback;
}

}  // namespace

DemoAccounts demo_accounts(const std::string& ini_path) {
    return {setting(ini_path, "dba_user", "SYSTEM"), setting(ini_path, "dba_password", "manager"),
            setting(ini_path, "user", "SCOTT"), setting(ini_path, "user_password", "tiger")};
}

std::expected<void, std::string> create_demo_server(const std::filesystem::path& servers_dir,
                                                    const DemoAccounts& a,
                                                    const std::string& version,
                                                    const std::string& base_version,
                                                    db::HashStrength strength) {
    db::ServerOptions options;
    options.db_name = "DEMO";
    auto admin = db::LocalServerAdmin::create(servers_dir, kDemoServer, options);
    if (!admin) return std::unexpected(admin.error());
    auto r = admin->add_account(a.dba_user, a.dba_password, strength);
    if (r) r = admin->grant_role(a.dba_user, "DBA");
    if (r) r = admin->add_account(a.user, a.user_password, strength);
    if (r) r = admin->grant_role(a.user, "NUVRA_USER");
    if (r) r = admin->install_objects(version, base_version);
    if (r) r = admin->register_user(a.user, std::nullopt, 1);
    if (!r) {
        const auto file = admin->file();
        admin = std::unexpected(std::string());  // closes the server file
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return std::unexpected(r.error());
    }
    return {};
}

}  // namespace nuvra::host
