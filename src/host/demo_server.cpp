#include "host/demo_server.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "db/local/local_server_admin.hpp"
#include "db/local/local_server_file.hpp"
#include "db/local/servers_directory.hpp"
#include "runtime/profile.hpp"

namespace nuvra::host {
namespace {

namespace fs = std::filesystem;

std::string setting(const std::string& ini, const char* key, const char* fallback) {
    const std::string value = runtime::ProfileString(ini, kDemoSection, key, "");
    return value.empty() ? fallback : value;
}

void remove_server_files(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(file.string() + suffix, ec);
}

// A demo an older version was killed in while making it: its database is
// named DEMO and has no registered user (registering is the last step). A
// server a person made under that name is left alone.
bool abandoned(const fs::path& servers_dir) {
    auto db = db::open_server_file(servers_dir, kDemoServer);
    if (!db) return false;
    auto name = db::prepare(db->get(), "SELECT value FROM srv_parameter WHERE name = 'db_name'");
    if (!name || sqlite3_step(name.get()) != SQLITE_ROW || db::column_text(name.get(), 0) != "DEMO")
        return false;
    auto user = db::prepare(db->get(), "SELECT 1 FROM nuvra_user LIMIT 1");
    return !user || sqlite3_step(user.get()) != SQLITE_ROW;
}

std::expected<void, std::string> build(const fs::path& servers_dir, const std::string& name,
                                       const DemoAccounts& a, const std::string& version,
                                       const std::string& base_version, db::HashStrength strength) {
    db::ServerOptions options;
    options.db_name = "DEMO";
    auto admin = db::LocalServerAdmin::create(servers_dir, name, options);
    if (!admin) return std::unexpected(admin.error());
    auto r = admin->add_account(a.dba_user, a.dba_password, strength);
    if (r) r = admin->grant_role(a.dba_user, "DBA");
    if (r) r = admin->add_account(a.user, a.user_password, strength);
    if (r) r = admin->grant_role(a.user, "NUVRA_USER");
    if (r) r = admin->install_objects(version, base_version);
    if (r) r = admin->register_user(a.user, std::nullopt, 1);
    return r;
}

}  // namespace

DemoAccounts demo_accounts(const std::string& ini_path) {
    return {setting(ini_path, "dba_user", "SYSTEM"), setting(ini_path, "dba_password", "manager"),
            setting(ini_path, "user", "SCOTT"), setting(ini_path, "user_password", "tiger")};
}

std::expected<void, std::string> ensure_demo_server(const fs::path& servers_dir,
                                                    const DemoAccounts& accounts,
                                                    const std::string& version,
                                                    const std::string& base_version,
                                                    db::HashStrength strength) {
    const fs::path file = *db::server_file(servers_dir, kDemoServer);
    std::error_code ec;
    if (fs::exists(file, ec)) {
        if (!abandoned(servers_dir)) return {};
        remove_server_files(file);
    }
    // Demos being built by processes that are gone.
    db::clear_dead_litter(servers_dir);

    const std::string temp_name = db::building_server_name(kDemoServer);
    const fs::path temp = *db::server_file(servers_dir, temp_name);
    remove_server_files(temp);
    auto built = build(servers_dir, temp_name, accounts, version, base_version, strength);
    // Closed by now, so its write-ahead log is folded into the file.
    if (!built) {
        remove_server_files(temp);
        return std::unexpected(built.error());
    }
    const int linked = ::link(temp.c_str(), file.c_str());
    const int link_errno = errno;
    remove_server_files(temp);
    if (linked != 0 && link_errno != EEXIST)
        return std::unexpected("cannot create " + file.string() + ": " + std::strerror(link_errno));
    // EEXIST: another start made the demo at the same moment; that one is used.
    return {};
}

}  // namespace nuvra::host
