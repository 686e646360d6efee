#pragma once
// The local server the benchmarks run on: a workbench user "WB" (password
// "WB_pw") who is registered and holds NUVRA_USER, and the workbench's objects.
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
    }
};

}  // namespace nuvra::bench
