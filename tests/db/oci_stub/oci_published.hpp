#pragma once
// The Oracle Call Interface as Oracle publishes it (oratypes.h, oci.h,
// ociap.h of the Instant Client, and the OCI Programmer's Guide), written
// down here on its own so that the stand-in client and the tests that check
// what the workbench sends never borrow the workbench's own declarations.
#include <cstddef>

// oratypes.h
using sword = signed int;
using sb4 = signed int;
using ub4 = unsigned int;
using sb2 = signed short;
using ub2 = unsigned short;
using OraText = unsigned char;

// Opaque handles (oci.h).
struct OCIEnv;
struct OCIError;
struct OCISvcCtx;
struct OCIServer;
struct OCISession;
struct OCIStmt;
struct OCIDefine;
struct OCIBind;
struct OCISnapshot;

namespace oci_published {

// Return codes.
inline constexpr sword OCI_SUCCESS = 0;
inline constexpr sword OCI_SUCCESS_WITH_INFO = 1;
inline constexpr sword OCI_NEED_DATA = 99;
inline constexpr sword OCI_NO_DATA = 100;
inline constexpr sword OCI_ERROR = -1;
inline constexpr sword OCI_INVALID_HANDLE = -2;

inline constexpr ub4 OCI_DEFAULT = 0x00000000;

// OCIEnvNlsCreate modes.
inline constexpr ub4 OCI_THREADED = 0x00000001;
inline constexpr ub4 OCI_OBJECT = 0x00000002;

// Handle types.
inline constexpr ub4 OCI_HTYPE_ENV = 1;
inline constexpr ub4 OCI_HTYPE_ERROR = 2;
inline constexpr ub4 OCI_HTYPE_SVCCTX = 3;
inline constexpr ub4 OCI_HTYPE_STMT = 4;
inline constexpr ub4 OCI_HTYPE_SERVER = 8;
inline constexpr ub4 OCI_HTYPE_SESSION = 9;

// Attributes.
inline constexpr ub4 OCI_ATTR_SERVER = 6;
inline constexpr ub4 OCI_ATTR_SESSION = 7;
inline constexpr ub4 OCI_ATTR_ROW_COUNT = 9;
inline constexpr ub4 OCI_ATTR_PARAM_COUNT = 18;
inline constexpr ub4 OCI_ATTR_USERNAME = 22;
inline constexpr ub4 OCI_ATTR_PASSWORD = 23;
inline constexpr ub4 OCI_ATTR_STMT_TYPE = 24;

// OCISessionBegin credentials.
inline constexpr ub4 OCI_CRED_RDBMS = 1;
inline constexpr ub4 OCI_CRED_EXT = 2;

// OCISessionBegin modes ("Authentication Modes" in oci.h).
inline constexpr ub4 OCI_MIGRATE = 0x00000001;
inline constexpr ub4 OCI_SYSDBA = 0x00000002;
inline constexpr ub4 OCI_SYSOPER = 0x00000004;
inline constexpr ub4 OCI_PRELIM_AUTH = 0x00000008;
inline constexpr ub4 OCI_STMT_CACHE = 0x00000040;
inline constexpr ub4 OCI_SYSASM = 0x00008000;
inline constexpr ub4 OCI_SYSBKP = 0x00020000;
inline constexpr ub4 OCI_SYSDGD = 0x00040000;
inline constexpr ub4 OCI_SYSKMT = 0x00080000;
inline constexpr ub4 OCI_SYSRAC = 0x00100000;

// OCIPasswordChange modes.
inline constexpr ub4 OCI_AUTH = 0x00000008;
inline constexpr ub4 OCI_CPW_SYSDBA = 0x00000010;
inline constexpr ub4 OCI_CPW_SYSOPER = 0x00000020;
inline constexpr ub4 OCI_CPW_SYSBKP = 0x00000080;
inline constexpr ub4 OCI_CPW_SYSDGD = 0x00000100;
inline constexpr ub4 OCI_CPW_SYSKMT = 0x00000200;

// Statements.
inline constexpr ub4 OCI_NTV_SYNTAX = 1;
inline constexpr ub2 OCI_FETCH_NEXT = 0x00000002;
inline constexpr ub2 OCI_STMT_SELECT = 1;

// External data types.
inline constexpr ub2 SQLT_INT = 3;
inline constexpr ub2 SQLT_FLT = 4;
inline constexpr ub2 SQLT_STR = 5;

// Character set ids (OCINlsCharSetNameToId): AL32UTF8.
inline constexpr ub2 AL32UTF8_ID = 873;

}  // namespace oci_published
