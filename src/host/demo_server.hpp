#pragma once
// The local demo server made on a workbench's first start: a DBA account, a
// registered user holding NUVRA_USER, and the workbench's objects. The
// accounts come from the INI file's section "Demo", which start-up fills with
// defaults a person may change before the first start.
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

// The accounts from section "Demo", writing the defaults for missing keys.
DemoAccounts demo_accounts(const std::string& ini_path);

// Creates the server in servers_dir; on failure nothing of it is left.
std::expected<void, std::string> create_demo_server(const std::filesystem::path& servers_dir,
                                                    const DemoAccounts& accounts,
                                                    const std::string& version,
                                                    const std::string& base_version,
                                                    db::HashStrength strength);

}  // namespace nuvra::host
