#pragma once
// The local server the benchmarks run on: workbench users "WB" (password
// "WB_pw", hashed at the minimum strength) and "WBI" (password "WBI_pw", at
// the strength real accounts get), both registered and holding NUVRA_USER,
// and the workbench's objects.
#include <optional>
#include <string>

#include "db/local/local_server_admin.hpp"
#include "temp_dir.hpp"

namespace nuvra::bench {

struct BenchServer {
    test::TempDir dir{"bench"};
    std::filesystem::path servers = dir.path() / "servers";

    explicit BenchServer(const std::string& name) {
        auto admin = db::LocalServerAdmin::create(servers, name);
        admin->add_account("WB", "WB_pw", db::HashStrength::minimum);
        admin->grant_role("WB", "NUVRA_USER");
        admin->install_objects("3.1", "3.0");
        admin->register_user("WB", std::nullopt, 7);
        admin->add_account("WBI", "WBI_pw", db::HashStrength::interactive);
        admin->grant_role("WBI", "NUVRA_USER");
        admin->register_user("WBI", std::nullopt, 8);
    }
};

}  // namespace nuvra::bench
