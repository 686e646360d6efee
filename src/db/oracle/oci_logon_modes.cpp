/*
 * Looks a logon privilege up in one table to get the mode bits for each of the two logon calls, so
 * OCISessionBegin and OCIPasswordChange ask for the same privilege, each with its own bits.
 */
#include "db/oracle/oci_logon_modes.hpp"

namespace nuvra::db {

using namespace oci;

namespace {

// Each privilege with the bit of each call.
struct ModeBits {
    LogonMode mode;
    ub4 session_begin;
    ub4 password_change;
};

constexpr ModeBits kModeBits[] = {
    {LogonMode::Normal, OCI_DEFAULT, OCI_DEFAULT},
    {LogonMode::SysDba, OCI_SYSDBA, OCI_CPW_SYSDBA},
    {LogonMode::SysOper, OCI_SYSOPER, OCI_CPW_SYSOPER},
    {LogonMode::SysBackup, OCI_SYSBKP, OCI_CPW_SYSBKP},
    {LogonMode::SysDg, OCI_SYSDGD, OCI_CPW_SYSDGD},
    {LogonMode::SysKm, OCI_SYSKMT, OCI_CPW_SYSKMT},
};

const ModeBits& bits_of(LogonMode mode) {
    for (const auto& bits : kModeBits)
        if (bits.mode == mode) return bits;
    // A mode missing from the table logs on with Normal's bits, OCI_DEFAULT for both calls.
    return kModeBits[0];
}

}  // namespace

ub4 session_begin_mode(LogonMode mode) { return bits_of(mode).session_begin; }

ub4 password_change_mode(LogonMode mode) { return OCI_AUTH | bits_of(mode).password_change; }

}  // namespace nuvra::db
