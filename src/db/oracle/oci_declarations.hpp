#pragma once
// The few pieces of the Oracle Call Interface this program uses, written from
// Oracle's public OCI reference. The client library is opened at run time, so
// only the types, numbers and entry-point signatures are needed here.
#include <cstddef>

namespace nuvra::db::oci {

using sword = int;
using sb4 = int;
using ub4 = unsigned int;
using sb2 = short;
using ub2 = unsigned short;
using OraText = unsigned char;

// Opaque handles.
struct OCIEnv;
struct OCIError;
struct OCISvcCtx;
struct OCIServer;
struct OCISession;
struct OCIStmt;
struct OCIDefine;
struct OCIBind;
struct OCISnapshot;

// Return codes of every call.
inline constexpr sword OCI_SUCCESS = 0;
inline constexpr sword OCI_SUCCESS_WITH_INFO = 1;
inline constexpr sword OCI_NEED_DATA = 99;
inline constexpr sword OCI_NO_DATA = 100;
inline constexpr sword OCI_ERROR = -1;
inline constexpr sword OCI_INVALID_HANDLE = -2;
inline constexpr sword OCI_STILL_EXECUTING = -3123;
inline constexpr sword OCI_CONTINUE = -24200;

inline constexpr ub4 OCI_DEFAULT = 0;
// The environment is used from more than one thread: the connect runs on a
// worker while the window's thread may break it.
inline constexpr ub4 OCI_THREADED = 0x1;

// Handle types.
inline constexpr ub4 OCI_HTYPE_ENV = 1;
inline constexpr ub4 OCI_HTYPE_ERROR = 2;
inline constexpr ub4 OCI_HTYPE_SVCCTX = 3;
inline constexpr ub4 OCI_HTYPE_STMT = 4;
inline constexpr ub4 OCI_HTYPE_SERVER = 8;
inline constexpr ub4 OCI_HTYPE_SESSION = 9;

// Attributes of a service context and a session.
inline constexpr ub4 OCI_ATTR_SERVER = 6;
inline constexpr ub4 OCI_ATTR_SESSION = 7;
inline constexpr ub4 OCI_ATTR_USERNAME = 22;
inline constexpr ub4 OCI_ATTR_PASSWORD = 23;

// Credentials of OCISessionBegin: a password, or the operating system's (the "/" logon).
inline constexpr ub4 OCI_CRED_RDBMS = 1;
inline constexpr ub4 OCI_CRED_EXT = 2;

// Administrative modes of OCISessionBegin.
inline constexpr ub4 OCI_SYSDBA = 0x2;
inline constexpr ub4 OCI_SYSOPER = 0x4;
inline constexpr ub4 OCI_SYSBKP = 0x20000;
inline constexpr ub4 OCI_SYSDGD = 0x40000;
inline constexpr ub4 OCI_SYSKMT = 0x80000;

// OCIPasswordChange has modes of its own: OCI_AUTH makes the session as well
// as changing the password, and the administrative privilege is asked for
// with other bits than OCISessionBegin's.
inline constexpr ub4 OCI_AUTH = 0x8;
inline constexpr ub4 OCI_CPW_SYSDBA = 0x10;
inline constexpr ub4 OCI_CPW_SYSOPER = 0x20;
inline constexpr ub4 OCI_CPW_SYSBKP = 0x80;
inline constexpr ub4 OCI_CPW_SYSDGD = 0x100;
inline constexpr ub4 OCI_CPW_SYSKMT = 0x200;

// Attributes of a statement handle.
inline constexpr ub4 OCI_ATTR_ROW_COUNT = 9;
inline constexpr ub4 OCI_ATTR_PARAM_COUNT = 18;
inline constexpr ub4 OCI_ATTR_STMT_TYPE = 24;
inline constexpr ub2 OCI_STMT_SELECT = 1;

inline constexpr ub4 OCI_NTV_SYNTAX = 1;
inline constexpr ub2 OCI_FETCH_NEXT = 2;

// External data types.
inline constexpr ub2 SQLT_INT = 3;
inline constexpr ub2 SQLT_FLT = 4;
inline constexpr ub2 SQLT_STR = 5;

// AL32UTF8: the environment talks UTF-8 whatever NLS_LANG says.
inline constexpr ub2 AL32UTF8 = 873;

// Column return code of a value cut to fit its buffer (ORA-01406).
inline constexpr ub2 kTruncated = 1406;

extern "C" {
using OCIClientVersion_t = void (*)(sword* major, sword* minor, sword* update, sword* patch,
                                    sword* port_update);
using OCIEnvNlsCreate_t = sword (*)(OCIEnv** envp, ub4 mode, void* ctxp,
                                    void* (*malocfp)(void*, std::size_t),
                                    void* (*ralocfp)(void*, void*, std::size_t),
                                    void (*mfreefp)(void*, void*), std::size_t xtramem_sz,
                                    void** usrmempp, ub2 charset, ub2 ncharset);
using OCIHandleAlloc_t = sword (*)(const void* parenth, void** hndlpp, ub4 type,
                                   std::size_t xtramem_sz, void** usrmempp);
using OCIHandleFree_t = sword (*)(void* hndlp, ub4 type);
using OCIErrorGet_t = sword (*)(void* hndlp, ub4 recordno, OraText* sqlstate, sb4* errcodep,
                                OraText* bufp, ub4 bufsiz, ub4 type);
using OCIServerAttach_t = sword (*)(OCIServer* srvhp, OCIError* errhp, const OraText* dblink,
                                    sb4 dblink_len, ub4 mode);
using OCIServerDetach_t = sword (*)(OCIServer* srvhp, OCIError* errhp, ub4 mode);
using OCISessionBegin_t = sword (*)(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 credt,
                                    ub4 mode);
using OCISessionEnd_t = sword (*)(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 mode);
using OCIPasswordChange_t = sword (*)(OCISvcCtx* svchp, OCIError* errhp, const OraText* user_name,
                                      ub4 usernm_len, const OraText* opasswd, ub4 opasswd_len,
                                      const OraText* npasswd, ub4 npasswd_len, ub4 mode);
using OCIAttrSet_t = sword (*)(void* trgthndlp, ub4 trghndltyp, void* attributep, ub4 size,
                               ub4 attrtype, OCIError* errhp);
using OCIBreak_t = sword (*)(void* hndlp, OCIError* errhp);
using OCIReset_t = sword (*)(void* hndlp, OCIError* errhp);
using OCITransCommit_t = sword (*)(OCISvcCtx* svchp, OCIError* errhp, ub4 flags);
using OCIStmtPrepare2_t = sword (*)(OCISvcCtx* svchp, OCIStmt** stmthp, OCIError* errhp,
                                    const OraText* stmttext, ub4 stmt_len, const OraText* key,
                                    ub4 keylen, ub4 language, ub4 mode);
using OCIStmtRelease_t = sword (*)(OCIStmt* stmthp, OCIError* errhp, const OraText* key, ub4 keylen,
                                   ub4 mode);
using OCIStmtExecute_t = sword (*)(OCISvcCtx* svchp, OCIStmt* stmtp, OCIError* errhp, ub4 iters,
                                   ub4 rowoff, const OCISnapshot* snap_in, OCISnapshot* snap_out,
                                   ub4 mode);
using OCIStmtFetch2_t = sword (*)(OCIStmt* stmthp, OCIError* errhp, ub4 nrows, ub2 orientation,
                                  sb4 scroll_offset, ub4 mode);
using OCIDefineByPos_t = sword (*)(OCIStmt* stmtp, OCIDefine** defnpp, OCIError* errhp,
                                   ub4 position, void* valuep, sb4 value_sz, ub2 dty, void* indp,
                                   ub2* rlenp, ub2* rcodep, ub4 mode);
using OCIBindByName_t = sword (*)(OCIStmt* stmtp, OCIBind** bindpp, OCIError* errhp,
                                  const OraText* placeholder, sb4 placeh_len, void* valuep,
                                  sb4 value_sz, ub2 dty, void* indp, ub2* alenp, ub2* rcodep,
                                  ub4 maxarr_len, ub4* curelep, ub4 mode);
using OCIAttrGet_t = sword (*)(const void* trgthndlp, ub4 trghndltyp, void* attributep, ub4* sizep,
                               ub4 attrtype, OCIError* errhp);
}

// The entry points, each looked up once when the library is loaded.
struct Api {
    OCIClientVersion_t OCIClientVersion = nullptr;
    OCIEnvNlsCreate_t OCIEnvNlsCreate = nullptr;
    OCIHandleAlloc_t OCIHandleAlloc = nullptr;
    OCIHandleFree_t OCIHandleFree = nullptr;
    OCIErrorGet_t OCIErrorGet = nullptr;
    OCIServerAttach_t OCIServerAttach = nullptr;
    OCIServerDetach_t OCIServerDetach = nullptr;
    OCISessionBegin_t OCISessionBegin = nullptr;
    OCISessionEnd_t OCISessionEnd = nullptr;
    OCIPasswordChange_t OCIPasswordChange = nullptr;
    OCIAttrSet_t OCIAttrSet = nullptr;
    OCIBreak_t OCIBreak = nullptr;
    OCIReset_t OCIReset = nullptr;
    OCITransCommit_t OCITransCommit = nullptr;
    OCIStmtPrepare2_t OCIStmtPrepare2 = nullptr;
    OCIStmtRelease_t OCIStmtRelease = nullptr;
    OCIStmtExecute_t OCIStmtExecute = nullptr;
    OCIStmtFetch2_t OCIStmtFetch2 = nullptr;
    OCIDefineByPos_t OCIDefineByPos = nullptr;
    OCIBindByName_t OCIBindByName = nullptr;
    OCIAttrGet_t OCIAttrGet = nullptr;
};

}  // namespace nuvra::db::oci
