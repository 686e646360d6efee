#pragma once
// The local demo server made on a workbench's first start: a DBA account, a
// registered user holding NUVRA_USER, and the workbench's objects. The
// accounts come from the INI file's section "Demo" when a person wrote them
// there before the first start; otherwise the defaults the README names.
#include <expected>
#include <filesystem>
#include <string>

#include "db/local/password_hash.hpp"

namespace nuvra::host {

struct DemoAccounts {
    std::string dba_user, dba_password, user, user_password;
};

inline constexpr const char* kDemoServer = "demo";
inline constexpr const char* kDemoSection = "Demo";

// The accounts from section "Demo", the defaults for missing keys. Writes
// nothing: the INI file holds no password the workbench chose.
DemoAccounts demo_accounts(const std::string& ini_path);

// Makes the demo server in servers_dir unless a complete one is there: built
// whole under a temporary name and then linked into place, so its name never
// shows a server without accounts or objects, whoever is killed when. A demo
// another process put in place meanwhile is used as it is; one left incomplete
// by an older version is made again.
std::expected<void, std::string> ensure_demo_server(const std::filesystem::path& servers_dir,
                                                    const DemoAccounts& accounts,
                                                    const std::string& version,
                                                    const std::string& base_version,
                                                    db::HashStrength strength);

}  // namespace nuvra::host
