#pragma once
// How Oracle users ask for an administrative logon: "SYS AS SYSDBA",
// "/ as sysdba" typed as the user ID. The suffix becomes the client's logon
// mode; what stands before it is the account.
#include <string>
#include <string_view>

namespace nuvra::db {

enum class LogonMode { Normal, SysDba, SysOper, SysBackup, SysDg, SysKm };

struct ParsedLogon {
    std::string user;  // without the suffix and the blanks around it; "/" for OS authentication
    LogonMode mode = LogonMode::Normal;
};

// The suffix is recognised in any case with any blanks; anything else is a
// plain user name, returned unchanged.
ParsedLogon parse_logon_mode(std::string_view log_id);

// "SYSDBA", "SYSOPER", ...; empty for Normal.
std::string_view logon_mode_name(LogonMode mode);

}  // namespace nuvra::db
