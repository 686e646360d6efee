// A stand-in for the Oracle client library (libclntsh) that tests load the
// way a person's client is loaded, built as Instant Client ships it:
// libclntsh.so links to libclntsh.so.19.1, which needs libclntshcore.so.19.1
// beside it and carries no run path, and OCIEnvNlsCreate opens the data
// library libociei.so by its name, as the OCI guide says Instant Client does. It offers the OCI
// calls the workbench makes and answers as the OCI reference describes (handles, return codes,
// error records, OCIPasswordChange and its own modes, OCIBreak/OCIReset),
// with Oracle's published values declared in oci_published.hpp, never the
// workbench's. It plays a server described by the script file that
// $NUVRA_OCI_STUB names, read on every call that needs it. One entry a line:
//
//   database NAME                     a connect identifier the server answers to
//                                     (EZConnect parameters and descriptor
//                                     time-outs aside)
//   account NAME PASSWORD STATE [MODES]
//                                     STATE open, expired or grace; MODES e.g.
//                                     sysdba,sysoper; NAME "/" is the operating
//                                     system's logon (OCI_CRED_EXT)
//   delay attach|logon MILLISECONDS [unbreakable]
//                                     the call blocks this long; a break ends
//                                     it unless unbreakable, as a real client
//                                     reaching a host that does not answer.
//                                     The file script + ".release" ends it
//                                     early (the network answers at last);
//                                     the connect time-out in the identifier
//                                     ends an attach with ORA-12170
//   query TEXT                        statements containing TEXT give the rows below
//   row V1|V2|...                     one row; \N is NULL
//   error TEXT CODE MESSAGE           statements containing TEXT fail so
//   client MAJOR.MINOR                the release OCIClientVersion reports (19.3)
//   environment info                  OCIEnvNlsCreate answers OCI_SUCCESS_WITH_INFO
//   help                              error texts carry a second line, as newer
//                                     servers' do ("Help: https://...")
//
// The calls a test looks for are appended, one a line, to the script's name
// + ".log"; every call with its raw arguments to the script's name +
// ".calls" (never a password). OCIPasswordChange writes the new password
// back into the script, as the server would keep it.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "oci_published.hpp"
#include "oci_stub_core.hpp"

using namespace oci_published;
using namespace oci_stub;

namespace {

struct Env;

struct Handle {
    ub4 type = 0;
    Env* env = nullptr;
    virtual ~Handle() = default;
};

struct Env : Handle {
    std::vector<std::unique_ptr<Handle>> children;
    sb4 code = 0;
    std::string text;
    void* data = nullptr;  // the data library, held while the environment stands
    ~Env() override {
        children.clear();
        if (data) dlclose(data);
    }
};

struct Error : Handle {
    sb4 code = 0;
    std::string text;
};

struct Server : Handle {
    bool attached = false;
    bool broken = false;  // guarded by break_mutex
};

struct Session : Handle {
    std::string user;
    std::string password;
};

struct SvcCtx : Handle {
    Server* server = nullptr;
    Session* session = nullptr;
    bool logged_on = false;
};

struct Bind {
    std::string name;
    void* value = nullptr;
    sb4 size = 0;
    ub2 type = 0;
    sb2* indicator = nullptr;
};

struct Define {
    char* buffer = nullptr;
    sb4 size = 0;
    sb2* indicator = nullptr;
    ub2* length = nullptr;
    ub2* code = nullptr;
};

struct Stmt : Handle {
    std::string sql;
    ub2 statement_type = 0;
    std::vector<std::unique_ptr<Bind>> binds;
    std::vector<Define> defines;
    std::vector<Row> rows;
    std::size_t next = 0;
    ub4 columns = 0;
};

// Every handle given out is a Handle*; the typed OCI pointers are the same address.
template <class T>
T* as(const void* p) {
    return static_cast<T*>(static_cast<Handle*>(const_cast<void*>(p)));
}

// Never destroyed: a call left blocked in the client may still wait on them
// when the process ends.
std::mutex& break_mutex() {
    static auto* mutex = kept_forever(new std::mutex);
    return *mutex;
}
std::condition_variable& break_signal() {
    static auto* signal = kept_forever(new std::condition_variable);
    return *signal;
}

// Column return code of a value cut to fit its buffer (ORA-01406).
constexpr ub2 kTruncated = 1406;

std::string hex(ub4 value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// Newer servers follow the message with a line that names the error's page.
std::string with_help(sb4 code, const std::string& text) {
    if (!read_script().help_lines) return text;
    char page[80];
    std::snprintf(page, sizeof page, "\nHelp: https://docs.oracle.com/error-help/db/ora-%05d/",
                  static_cast<int>(code));
    return text + page;
}

sword fail(void* errhp, sb4 code, const std::string& text) {
    if (auto* err = as<Error>(errhp)) {
        err->code = code;
        err->text = with_help(code, text);
    }
    return OCI_ERROR;
}

sword info(void* errhp, sb4 code, const std::string& text) {
    fail(errhp, code, text);
    return OCI_SUCCESS_WITH_INFO;
}

sword cancelled(void* errhp) {
    return fail(errhp, 1013, "ORA-01013: user requested cancel of current operation");
}

sword timed_out(void* errhp) {
    return fail(errhp, 12170, "ORA-12170: TNS:Connect timeout occurred");
}

enum class Waited { Answered, Broken, TimedOut };

// Blocks as the network would: for the delay, or until the network answers
// at last, or until the client's own connect time-out (0: none); a break
// ends the wait only for a call that heeds it.
Waited wait_network(Server* server, const Delay& delay, int timeout_ms = 0) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const auto answered = start + std::chrono::milliseconds(delay.ms);
    const auto gives_up =
        timeout_ms > 0 ? start + std::chrono::milliseconds(timeout_ms) : clock::time_point::max();
    std::unique_lock lock(break_mutex());
    for (;;) {
        if (delay.heeds_break && server->broken) return Waited::Broken;
        const auto now = clock::now();
        if (now >= gives_up && gives_up < answered) return Waited::TimedOut;
        if (now >= answered || released()) return Waited::Answered;
        break_signal().wait_for(lock, std::chrono::milliseconds(10));
    }
}

// The value of a connect time-out parameter in a connect identifier, in
// milliseconds: "name=N" among EZConnect's parameters or "(NAME=N)" in a
// descriptor; 0 when absent.
int timeout_parameter(const std::string& identifier, const std::string& name) {
    const std::string text = upper(identifier);
    const std::string key = upper(name) + "=";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const char before = at ? text[at - 1] : ' ';
        if (before != '(' && before != '?' && before != '&') continue;
        return std::atoi(text.c_str() + at + key.size()) * 1000;
    }
    return 0;
}

// The identifier without the time-outs a client reads there, as the
// server's name is looked up.
std::string without_timeouts(std::string identifier) {
    if (const auto question = identifier.find('?'); question != std::string::npos)
        identifier.erase(question);
    for (const char* name : {"(CONNECT_TIMEOUT=", "(TRANSPORT_CONNECT_TIMEOUT="}) {
        for (auto at = upper(identifier).find(name); at != std::string::npos;
             at = upper(identifier).find(name)) {
            const auto end = identifier.find(')', at);
            identifier.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
        }
    }
    return identifier;
}

using Privileges = std::pair<ub4, const char*>[5];

constexpr Privileges kSessionBeginPrivileges = {{OCI_SYSDBA, "SYSDBA"},
                                                {OCI_SYSOPER, "SYSOPER"},
                                                {OCI_SYSBKP, "SYSBACKUP"},
                                                {OCI_SYSDGD, "SYSDG"},
                                                {OCI_SYSKMT, "SYSKM"}};
constexpr Privileges kPasswordChangePrivileges = {{OCI_CPW_SYSDBA, "SYSDBA"},
                                                  {OCI_CPW_SYSOPER, "SYSOPER"},
                                                  {OCI_CPW_SYSBKP, "SYSBACKUP"},
                                                  {OCI_CPW_SYSDGD, "SYSDG"},
                                                  {OCI_CPW_SYSKMT, "SYSKM"}};

// The privilege a call's mode asks for: "" for none, "?" for a mode the
// call has no meaning for.
std::string privilege(ub4 mode, const Privileges& privileges) {
    if (mode == OCI_DEFAULT) return "";
    for (const auto& [bit, name] : privileges)
        if (mode == bit) return name;
    return "?";
}

// The checks a logon makes once the account is known; wanted is the
// privilege asked for.
sword admit(SvcCtx* svc, Error* err, const Account& account, const std::string& wanted,
            bool after_change) {
    if (wanted == "?") return fail(err, 24300, "ORA-24300: bad value for mode");
    if (!wanted.empty() && std::ranges::find(account.modes, wanted) == account.modes.end())
        return fail(err, 1031, "ORA-01031: insufficient privileges");
    if (!after_change && account.state == "expired")
        return fail(err, 28001, "ORA-28001: the password has expired");
    svc->logged_on = true;
    if (!after_change && account.state == "grace")
        return info(err, 28002, "ORA-28002: the password will expire within 7 days");
    return OCI_SUCCESS;
}

const Account* find_account(const Script& script, const std::string& name) {
    for (const auto& a : script.accounts)
        if (upper(a.name) == upper(name)) return &a;
    return nullptr;
}

ub2 statement_type(const std::string& sql) {
    std::istringstream words(sql);
    std::string first;
    words >> first;
    first = upper(first);
    const std::pair<const char*, ub2> types[] = {{"SELECT", 1}, {"UPDATE", 2}, {"DELETE", 3},
                                                 {"INSERT", 4}, {"CREATE", 5}, {"DROP", 6},
                                                 {"ALTER", 7},  {"BEGIN", 8},  {"DECLARE", 9}};
    for (const auto& [word, type] : types)
        if (first == word) return type;
    return 0;
}

std::string bind_text(const Bind& bind) {
    if (bind.indicator && *bind.indicator == -1) return "NULL";
    switch (bind.type) {
        case SQLT_STR:
            return "'" + std::string(static_cast<const char*>(bind.value)) + "'";
        case SQLT_INT:
            return std::to_string(*static_cast<const std::int64_t*>(bind.value));
        case SQLT_FLT:
            return std::to_string(*static_cast<const double*>(bind.value));
    }
    return "?";
}

template <class T>
T* make_child(Env* env, ub4 type) {
    auto handle = std::make_unique<T>();
    handle->type = type;
    handle->env = env;
    T* raw = handle.get();
    env->children.push_back(std::move(handle));
    return raw;
}

void free_child(Handle* handle) {
    auto& children = handle->env->children;
    std::erase_if(children, [handle](const auto& c) { return c.get() == handle; });
}

}  // namespace

extern "C" {

void OCIClientVersion(sword* major, sword* minor, sword* update, sword* patch, sword* port) {
    const Script script = read_script();
    *major = script.client_major;
    *minor = script.client_minor;
    *update = 0;
    *patch = 0;
    *port = 0;
}

sword OCIEnvNlsCreate(OCIEnv** envp, ub4 mode, void*, void* (*)(void*, std::size_t),
                      void* (*)(void*, void*, std::size_t), void (*)(void*, void*), std::size_t,
                      void**, ub2 charset, ub2 ncharset) {
    record("OCIEnvNlsCreate mode=" + std::to_string(mode) + " charset=" + std::to_string(charset) +
           " ncharset=" + std::to_string(ncharset));
    // Instant Client works with the data library it looks for by name in
    // the library search path; without it there is no environment.
    void* data = dlopen("libociei.so", RTLD_NOW);
    if (!data) {
        *envp = nullptr;
        note("OCIEnvNlsCreate without libociei.so");
        return OCI_ERROR;
    }
    auto* env = new Env;
    env->type = OCI_HTYPE_ENV;
    env->env = env;
    env->data = data;
    *envp = reinterpret_cast<OCIEnv*>(static_cast<Handle*>(env));
    note(std::string("OCIEnvNlsCreate ") + ((mode & OCI_THREADED) ? "THREADED" : "DEFAULT"));
    return read_script().environment_info ? OCI_SUCCESS_WITH_INFO : OCI_SUCCESS;
}

sword OCIHandleAlloc(const void* parent, void** handlep, ub4 type, std::size_t, void**) {
    record("OCIHandleAlloc type=" + std::to_string(type));
    auto* base = static_cast<Handle*>(const_cast<void*>(parent));
    if (!base || base->type != OCI_HTYPE_ENV || !handlep) return OCI_INVALID_HANDLE;
    Env* env = static_cast<Env*>(base);
    Handle* made = nullptr;
    switch (type) {
        case OCI_HTYPE_ERROR:
            made = make_child<Error>(env, type);
            break;
        case OCI_HTYPE_SERVER:
            made = make_child<Server>(env, type);
            break;
        case OCI_HTYPE_SVCCTX:
            made = make_child<SvcCtx>(env, type);
            break;
        case OCI_HTYPE_SESSION:
            made = make_child<Session>(env, type);
            break;
        default:
            return OCI_INVALID_HANDLE;
    }
    *handlep = made;
    return OCI_SUCCESS;
}

sword OCIHandleFree(void* handle, ub4 type) {
    record("OCIHandleFree type=" + std::to_string(type));
    auto* base = static_cast<Handle*>(handle);
    if (!base || base->type != type) return OCI_INVALID_HANDLE;
    if (type == OCI_HTYPE_ENV) {
        note("OCIHandleFree ENV");
        delete static_cast<Env*>(base);
    } else {
        free_child(base);
    }
    return OCI_SUCCESS;
}

sword OCIErrorGet(void* handle, ub4 recordno, OraText*, sb4* code, OraText* buf, ub4 size,
                  ub4 type) {
    record("OCIErrorGet recordno=" + std::to_string(recordno) + " type=" + std::to_string(type));
    auto* base = static_cast<Handle*>(handle);
    if (!base || base->type != type || (type != OCI_HTYPE_ERROR && type != OCI_HTYPE_ENV))
        return OCI_INVALID_HANDLE;
    const sb4 error_code =
        type == OCI_HTYPE_ERROR ? static_cast<Error*>(base)->code : static_cast<Env*>(base)->code;
    const std::string& text =
        type == OCI_HTYPE_ERROR ? static_cast<Error*>(base)->text : static_cast<Env*>(base)->text;
    if (recordno != 1 || error_code == 0) return OCI_NO_DATA;
    *code = error_code;
    // The client ends its texts with a line break.
    const std::string full = text + "\n";
    const std::size_t n = std::min<std::size_t>(full.size(), size ? size - 1 : 0);
    std::memcpy(buf, full.data(), n);
    if (size) buf[n] = 0;
    return OCI_SUCCESS;
}

sword OCIServerAttach(OCIServer* srvhp, OCIError* errhp, const OraText* dblink, sb4 len, ub4 mode) {
    const std::string name(reinterpret_cast<const char*>(dblink), static_cast<std::size_t>(len));
    record("OCIServerAttach dblink=" + name + " mode=" + std::to_string(mode));
    auto* server = as<Server>(srvhp);
    note("OCIServerAttach " + name);
    const Script script = read_script();
    // The transport time-out bounds the part a host that does not answer blocks.
    int timeout = timeout_parameter(name, "transport_connect_timeout");
    if (const int whole = timeout_parameter(name, "connect_timeout");
        whole && (!timeout || whole < timeout))
        timeout = whole;
    switch (wait_network(server, script.attach, timeout)) {
        case Waited::Broken:
            return cancelled(errhp);
        case Waited::TimedOut:
            return timed_out(errhp);
        case Waited::Answered:
            break;
    }
    if (std::ranges::find(script.databases, upper(without_timeouts(name))) ==
        script.databases.end())
        return fail(errhp, 12154,
                    "ORA-12154: TNS:could not resolve the connect identifier specified");
    server->attached = true;
    return OCI_SUCCESS;
}

sword OCIServerDetach(OCIServer* srvhp, OCIError*, ub4 mode) {
    record("OCIServerDetach mode=" + std::to_string(mode));
    as<Server>(srvhp)->attached = false;
    note("OCIServerDetach");
    return OCI_SUCCESS;
}

sword OCIAttrSet(void* target, ub4 type, void* value, ub4 size, ub4 attribute, OCIError* errhp) {
    std::string line = "OCIAttrSet htype=" + std::to_string(type) +
                       " attr=" + std::to_string(attribute) + " size=" + std::to_string(size);
    if (type == OCI_HTYPE_SESSION && attribute == OCI_ATTR_USERNAME && value)
        line += " value=" + std::string(static_cast<const char*>(value), size);
    record(line);
    auto* base = static_cast<Handle*>(target);
    if (!base || base->type != type) return OCI_INVALID_HANDLE;
    if (type == OCI_HTYPE_SVCCTX && attribute == OCI_ATTR_SERVER) {
        static_cast<SvcCtx*>(base)->server = static_cast<Server*>(value);
    } else if (type == OCI_HTYPE_SVCCTX && attribute == OCI_ATTR_SESSION) {
        static_cast<SvcCtx*>(base)->session = static_cast<Session*>(value);
    } else if (type == OCI_HTYPE_SESSION &&
               (attribute == OCI_ATTR_USERNAME || attribute == OCI_ATTR_PASSWORD)) {
        std::string text(static_cast<const char*>(value), size);
        auto* session = static_cast<Session*>(base);
        (attribute == OCI_ATTR_USERNAME ? session->user : session->password) = text;
    } else {
        return fail(errhp, 24315, "ORA-24315: illegal attribute type");
    }
    return OCI_SUCCESS;
}

sword OCISessionBegin(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 credentials,
                      ub4 mode) {
    record("OCISessionBegin credt=" + std::to_string(credentials) +
           " mode=" + std::to_string(mode));
    auto* svc = as<SvcCtx>(svchp);
    auto* session = as<Session>(usrhp);
    auto* err = as<Error>(errhp);
    const bool external = credentials == OCI_CRED_EXT;
    const std::string wanted = privilege(mode, kSessionBeginPrivileges);
    note("OCISessionBegin user=" + (external ? std::string("/") : session->user) +
         " cred=" + (external ? "EXT" : "RDBMS") + " mode=" +
         (wanted.empty()  ? "DEFAULT"
          : wanted == "?" ? hex(mode)
                          : wanted));
    if (credentials != OCI_CRED_RDBMS && credentials != OCI_CRED_EXT)
        return fail(err, 24300, "ORA-24300: bad value for mode");
    if (!svc->server || !svc->server->attached)
        return fail(err, 3114, "ORA-03114: not connected to ORACLE");
    if (svc->session != session) return OCI_INVALID_HANDLE;
    const Script script = read_script();
    if (wait_network(svc->server, script.logon) == Waited::Broken) return cancelled(err);
    const Account* account = find_account(script, external ? "/" : session->user);
    if (!account || (!external && account->password != session->password))
        return fail(err, 1017, "ORA-01017: invalid username/password; logon denied");
    return admit(svc, err, *account, wanted, false);
}

sword OCISessionEnd(OCISvcCtx* svchp, OCIError*, OCISession*, ub4 mode) {
    record("OCISessionEnd mode=" + std::to_string(mode));
    as<SvcCtx>(svchp)->logged_on = false;
    note("OCISessionEnd");
    return OCI_SUCCESS;
}

sword OCIPasswordChange(OCISvcCtx* svchp, OCIError* errhp, const OraText* user, ub4 user_len,
                        const OraText* old_password, ub4 old_len, const OraText* new_password,
                        ub4 new_len, ub4 mode) {
    const std::string name(reinterpret_cast<const char*>(user), user_len);
    record("OCIPasswordChange user=" + name + " old_len=" + std::to_string(old_len) +
           " new_len=" + std::to_string(new_len) + " mode=" + std::to_string(mode));
    auto* svc = as<SvcCtx>(svchp);
    auto* err = as<Error>(errhp);
    const std::string old_text(reinterpret_cast<const char*>(old_password), old_len);
    const std::string new_text(reinterpret_cast<const char*>(new_password), new_len);
    const std::string wanted = privilege(mode & ~OCI_AUTH, kPasswordChangePrivileges);
    note("OCIPasswordChange user=" + name + " mode=" + ((mode & OCI_AUTH) ? "AUTH" : "DEFAULT") +
         (wanted.empty() ? "" : "|" + (wanted == "?" ? hex(mode & ~OCI_AUTH) : wanted)));
    if (!svc->server || !svc->server->attached)
        return fail(err, 3114, "ORA-03114: not connected to ORACLE");
    if (wanted == "?") return fail(err, 24300, "ORA-24300: bad value for mode");
    // Without OCI_AUTH the call only changes the password of a session that stands.
    if (!(mode & OCI_AUTH) && !svc->logged_on) return fail(err, 1012, "ORA-01012: not logged on");
    // With it the session handle must already be in the service context.
    if ((mode & OCI_AUTH) && !svc->session) return OCI_INVALID_HANDLE;
    const Script script = read_script();
    if (wait_network(svc->server, script.logon) == Waited::Broken) return cancelled(err);
    const Account* account = find_account(script, name);
    if (!account || account->password != old_text)
        return fail(err, 1017, "ORA-01017: invalid username/password; logon denied");
    if (new_text.empty()) return fail(err, 988, "ORA-00988: missing or invalid password(s)");
    if (new_text == old_text) return fail(err, 28007, "ORA-28007: the password cannot be reused");
    if (!wanted.empty() && std::ranges::find(account->modes, wanted) == account->modes.end())
        return fail(err, 1031, "ORA-01031: insufficient privileges");
    store_password(upper(account->name), new_text);
    if (!(mode & OCI_AUTH)) return OCI_SUCCESS;
    return admit(svc, err, *account, wanted, true);
}

sword OCIBreak(void* handle, OCIError*) {
    record("OCIBreak");
    auto* base = static_cast<Handle*>(handle);
    Server* server = nullptr;
    if (base && base->type == OCI_HTYPE_SERVER) server = static_cast<Server*>(base);
    if (base && base->type == OCI_HTYPE_SVCCTX) server = static_cast<SvcCtx*>(base)->server;
    if (!server) return OCI_INVALID_HANDLE;
    {
        std::lock_guard lock(break_mutex());
        server->broken = true;
    }
    break_signal().notify_all();
    note("OCIBreak");
    return OCI_SUCCESS;
}

sword OCIReset(void* handle, OCIError*) {
    record("OCIReset");
    auto* base = static_cast<Handle*>(handle);
    if (!base || base->type != OCI_HTYPE_SERVER) return OCI_INVALID_HANDLE;
    {
        std::lock_guard lock(break_mutex());
        static_cast<Server*>(base)->broken = false;
    }
    note("OCIReset");
    return OCI_SUCCESS;
}

sword OCITransCommit(OCISvcCtx* svchp, OCIError* errhp, ub4 flags) {
    record("OCITransCommit flags=" + std::to_string(flags));
    if (!as<SvcCtx>(svchp)->logged_on) return fail(errhp, 1012, "ORA-01012: not logged on");
    note("OCITransCommit");
    return OCI_SUCCESS;
}

sword OCIStmtPrepare2(OCISvcCtx* svchp, OCIStmt** stmthp, OCIError* errhp, const OraText* text,
                      ub4 len, const OraText*, ub4, ub4 language, ub4 mode) {
    record("OCIStmtPrepare2 len=" + std::to_string(len) + " language=" + std::to_string(language) +
           " mode=" + std::to_string(mode));
    auto* svc = as<SvcCtx>(svchp);
    if (!svc->logged_on) return fail(errhp, 1012, "ORA-01012: not logged on");
    Stmt* stmt = make_child<Stmt>(svc->env, OCI_HTYPE_STMT);
    stmt->sql.assign(reinterpret_cast<const char*>(text), len);
    stmt->statement_type = statement_type(stmt->sql);
    *stmthp = reinterpret_cast<OCIStmt*>(static_cast<Handle*>(stmt));
    return OCI_SUCCESS;
}

sword OCIStmtRelease(OCIStmt* stmthp, OCIError*, const OraText*, ub4, ub4 mode) {
    record("OCIStmtRelease mode=" + std::to_string(mode));
    auto* base = as<Handle>(stmthp);
    if (!base || base->type != OCI_HTYPE_STMT) return OCI_INVALID_HANDLE;
    free_child(base);
    return OCI_SUCCESS;
}

sword OCIBindByName(OCIStmt* stmtp, OCIBind** bindpp, OCIError* errhp, const OraText* name,
                    sb4 name_len, void* value, sb4 size, ub2 type, void* indicator, ub2*, ub2*,
                    ub4 maxarr_len, ub4*, ub4 mode) {
    auto* stmt = as<Stmt>(stmtp);
    auto bind = std::make_unique<Bind>();
    bind->name.assign(reinterpret_cast<const char*>(name), static_cast<std::size_t>(name_len));
    record("OCIBindByName name=" + bind->name + " size=" + std::to_string(size) +
           " dty=" + std::to_string(type) + " maxarr_len=" + std::to_string(maxarr_len) +
           " mode=" + std::to_string(mode));
    if (stmt->sql.find(bind->name) == std::string::npos)
        return fail(errhp, 1036, "ORA-01036: illegal variable name/number");
    bind->value = value;
    bind->size = size;
    bind->type = type;
    bind->indicator = static_cast<sb2*>(indicator);
    *bindpp = reinterpret_cast<OCIBind*>(bind.get());
    stmt->binds.push_back(std::move(bind));
    return OCI_SUCCESS;
}

sword OCIStmtExecute(OCISvcCtx* svchp, OCIStmt* stmtp, OCIError* errhp, ub4 iters, ub4 rowoff,
                     const OCISnapshot*, OCISnapshot*, ub4 mode) {
    record("OCIStmtExecute iters=" + std::to_string(iters) + " rowoff=" + std::to_string(rowoff) +
           " mode=" + std::to_string(mode));
    auto* svc = as<SvcCtx>(svchp);
    auto* stmt = as<Stmt>(stmtp);
    if (!svc->logged_on) return fail(errhp, 1012, "ORA-01012: not logged on");
    std::string line = "execute " + stmt->sql;
    for (const auto& bind : stmt->binds) line += " [" + bind->name + "=" + bind_text(*bind) + "]";
    note(line);
    const Script script = read_script();
    for (const auto& f : script.failures)
        if (stmt->sql.find(f.text) != std::string::npos) return fail(errhp, f.code, f.message);
    if (stmt->statement_type != 1) {
        // A statement that is no query runs iters times.
        if (iters == 0) return fail(errhp, 24333, "ORA-24333: zero iteration count");
        return OCI_SUCCESS;
    }
    for (const auto& q : script.queries) {
        if (stmt->sql.find(q.text) == std::string::npos) continue;
        stmt->rows = q.rows;
        stmt->next = 0;
        stmt->columns = q.rows.empty() ? 0 : static_cast<ub4>(q.rows.front().size());
        return OCI_SUCCESS;
    }
    return fail(errhp, 942, "ORA-00942: table or view does not exist");
}

sword OCIDefineByPos(OCIStmt* stmtp, OCIDefine** defnpp, OCIError* errhp, ub4 position, void* value,
                     sb4 size, ub2 type, void* indicator, ub2* length, ub2* code, ub4 mode) {
    record("OCIDefineByPos position=" + std::to_string(position) + " size=" + std::to_string(size) +
           " dty=" + std::to_string(type) + " mode=" + std::to_string(mode));
    auto* stmt = as<Stmt>(stmtp);
    if (position < 1 || position > stmt->columns)
        return fail(errhp, 1007, "ORA-01007: variable not in select list");
    if (type != SQLT_STR) return fail(errhp, 932, "ORA-00932: inconsistent datatypes");
    stmt->defines.resize(stmt->columns);
    stmt->defines[position - 1] =
        Define{static_cast<char*>(value), size, static_cast<sb2*>(indicator), length, code};
    *defnpp = reinterpret_cast<OCIDefine*>(&stmt->defines[position - 1]);
    return OCI_SUCCESS;
}

sword OCIStmtFetch2(OCIStmt* stmtp, OCIError* errhp, ub4 nrows, ub2 orientation, sb4, ub4 mode) {
    record("OCIStmtFetch2 nrows=" + std::to_string(nrows) +
           " orientation=" + std::to_string(orientation) + " mode=" + std::to_string(mode));
    auto* stmt = as<Stmt>(stmtp);
    if (stmt->next >= stmt->rows.size()) return OCI_NO_DATA;
    const Row& row = stmt->rows[stmt->next++];
    bool truncated = false;
    for (std::size_t i = 0; i < stmt->defines.size() && i < row.size(); ++i) {
        const Define& d = stmt->defines[i];
        if (!d.buffer) continue;
        if (!row[i]) {
            if (d.indicator) *d.indicator = -1;
            continue;
        }
        const std::string& v = *row[i];
        const std::size_t room = d.size > 0 ? static_cast<std::size_t>(d.size) - 1 : 0;
        const std::size_t n = std::min(v.size(), room);
        std::memcpy(d.buffer, v.data(), n);
        d.buffer[n] = 0;
        if (d.length) *d.length = static_cast<ub2>(n);
        if (d.indicator) *d.indicator = n < v.size() ? static_cast<sb2>(v.size()) : 0;
        if (d.code) *d.code = n < v.size() ? kTruncated : 0;
        truncated = truncated || n < v.size();
    }
    if (truncated)
        return info(errhp, 24345, "ORA-24345: A Truncation or null fetch error occurred");
    return OCI_SUCCESS;
}

sword OCIAttrGet(const void* target, ub4 type, void* value, ub4*, ub4 attribute, OCIError* errhp) {
    record("OCIAttrGet htype=" + std::to_string(type) + " attr=" + std::to_string(attribute));
    const auto* base = static_cast<const Handle*>(target);
    if (!base || base->type != type || type != OCI_HTYPE_STMT) return OCI_INVALID_HANDLE;
    const auto* stmt = static_cast<const Stmt*>(base);
    switch (attribute) {
        case OCI_ATTR_STMT_TYPE:
            *static_cast<ub2*>(value) = stmt->statement_type;
            return OCI_SUCCESS;
        case OCI_ATTR_PARAM_COUNT:
            *static_cast<ub4*>(value) = stmt->columns;
            return OCI_SUCCESS;
        case OCI_ATTR_ROW_COUNT:
            *static_cast<ub4*>(value) = static_cast<ub4>(stmt->next);
            return OCI_SUCCESS;
    }
    return fail(errhp, 24315, "ORA-24315: illegal attribute type");
}

}  // extern "C"
