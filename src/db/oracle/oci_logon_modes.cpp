#include "db/oracle/oci_logon_modes.hpp"

namespace nuvra::db {

using namespace oci;

ub4 session_begin_mode(LogonMode mode) {
    switch (mode) {
        case LogonMode::Normal:
            return OCI_DEFAULT;
        case LogonMode::SysDba:
            return OCI_SYSDBA;
        case LogonMode::SysOper:
            return OCI_SYSOPER;
        case LogonMode::SysBackup:
            return OCI_SYSBKP;
        case LogonMode::SysDg:
            return OCI_SYSDGD;
        case LogonMode::SysKm:
            return OCI_SYSKMT;
    }
    return OCI_DEFAULT;
}

ub4 password_change_mode(LogonMode mode) {
    switch (mode) {
        case LogonMode::Normal:
            return OCI_AUTH;
        case LogonMode::SysDba:
            return OCI_AUTH | OCI_CPW_SYSDBA;
        case LogonMode::SysOper:
            return OCI_AUTH | OCI_CPW_SYSOPER;
        case LogonMode::SysBackup:
            return OCI_AUTH | OCI_CPW_SYSBKP;
        case LogonMode::SysDg:
            return OCI_AUTH | OCI_CPW_SYSDGD;
        case LogonMode::SysKm:
            return OCI_AUTH | OCI_CPW_SYSKMT;
    }
    return OCI_AUTH;
}

}  // namespace nuvra::db
