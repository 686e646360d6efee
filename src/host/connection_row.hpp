#pragma once
// One line of the host's list of open connections.
#include <string>

namespace nuvra::host {

struct ConnectionRow {
    int slot = 0;
    std::string database;  // instance/database name
    std::string user;
    std::string release;  // s_version_name and the release number, "ORACLE7 7.3"
    long block_size = 0;  // kilobytes
    long multiblock_read_count = 0;
    std::string dba;      // "YES" or ""
    bool active = false;  // the slot the host's work goes to
};

}  // namespace nuvra::host
