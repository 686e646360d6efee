#pragma once
// One connection slot of the host's slot array.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "db/transaction.hpp"

namespace nuvra::session {

// Fields in declared order; optional where a rule reads or compares null.
struct s_instance {
    std::optional<bool> b_connected = false;
    std::optional<bool> b_batch_install_enabled = false;
    bool b_use_spacer_stats = false;
    double dbl_version_number = 0;
    std::optional<long> l_block_size = 0;
    long l_full_table_scan_warning_threshold = 0;
    std::optional<long> l_internal_user_id = 0;
    std::optional<long> l_multiblock_read_count = 0;
    std::optional<std::string> s_database_name = std::string();
    std::string s_isdba;
    std::string s_session_audit_id;
    std::string s_show_stats;
    std::string s_userid;
    std::string s_version_name;
    std::shared_ptr<db::Transaction> t_sqlca;  // an object reference, as on the platform
    int i_repository_instance = 0;
    std::uintptr_t ul_oraclelda = 0;
};

}  // namespace nuvra::session
