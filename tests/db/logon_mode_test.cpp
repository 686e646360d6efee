#include "db/logon_mode.hpp"

#include <gtest/gtest.h>

namespace nuvra::db {
namespace {

struct Case {
    const char* typed;
    const char* user;
    LogonMode mode;
};

TEST(LogonModeTest, SuffixInAnyCaseAndBlanksBecomesTheMode) {
    const Case cases[] = {
        {"SYS AS SYSDBA", "SYS", LogonMode::SysDba},
        {"sys as sysdba", "sys", LogonMode::SysDba},
        {"  Sys   As\tSysOper  ", "Sys", LogonMode::SysOper},
        {"/ AS SYSDBA", "/", LogonMode::SysDba},
        {"/as sysdba", "/", LogonMode::SysDba},
        {"backup_admin as sysbackup", "backup_admin", LogonMode::SysBackup},
        {"dg AS SYSDG", "dg", LogonMode::SysDg},
        {"km AS SYSKM", "km", LogonMode::SysKm},
        // Plain names stay exactly as typed, blanks included.
        {"SCOTT", "SCOTT", LogonMode::Normal},
        {" SCOTT ", " SCOTT ", LogonMode::Normal},
        {"SYSDBA", "SYSDBA", LogonMode::Normal},
        {"AS SYSDBA", "AS SYSDBA", LogonMode::Normal},
        {"BIAS SYSDBA", "BIAS SYSDBA", LogonMode::Normal},
        {"SYS ASSYSDBA", "SYS ASSYSDBA", LogonMode::Normal},
        {"SYS AS SYSDBAX", "SYS AS SYSDBAX", LogonMode::Normal},
        {"", "", LogonMode::Normal},
    };
    for (const auto& c : cases) {
        const ParsedLogon parsed = parse_logon_mode(c.typed);
        EXPECT_EQ(parsed.user, c.user) << c.typed;
        EXPECT_EQ(parsed.mode, c.mode) << c.typed;
    }
}

TEST(LogonModeTest, ModeNames) {
    EXPECT_EQ(logon_mode_name(LogonMode::SysDba), "SYSDBA");
    EXPECT_EQ(logon_mode_name(LogonMode::SysKm), "SYSKM");
    EXPECT_EQ(logon_mode_name(LogonMode::Normal), "");
}

}  // namespace
}  // namespace nuvra::db
