/*
 * Wraps the handles of a finished logon in a Session that runs SQL through the loaded client's
 * entry points. Each statement is prepared through the client's statement cache. Its values are
 * bound by placeholder name from slots that stay in place until it has run. It then either reports
 * its row count or is fetched row by row into text columns. disconnect, which the destructor also
 * runs, commits, logs off and frees the environment, after which query and execute report not
 * connected.
 */
#include "db/oracle/oci_session.hpp"

#include <cstring>

#include "db/bind_placeholders.hpp"
#include "db/oracle_errors.hpp"

namespace nuvra::db {
namespace {

using namespace oci;

// Room for the longest VARCHAR2 a server can return, as text.
constexpr std::size_t kColumnBytes = 32768;

const OraText* ora_text(const std::string& s) { return reinterpret_cast<const OraText*>(s.data()); }
ub4 length(const std::string& s) { return static_cast<ub4>(s.size()); }

// A prepared statement, given back to the client's cache however we leave.
struct StatementGuard {
    const Api& api;
    OCIError* err;
    OCIStmt* handle = nullptr;
    StatementGuard(const Api& a, OCIError* e) : api(a), err(e) {}
    StatementGuard(const StatementGuard&) = delete;
    StatementGuard& operator=(const StatementGuard&) = delete;
    ~StatementGuard() {
        // A handle still null, as when the guard is made before prepare, is not released.
        if (handle) api.OCIStmtRelease(handle, err, nullptr, 0, OCI_DEFAULT);
    }
};

// One bind value, kept in place while the statement runs.
struct BindSlot {
    // Each value is copied into its slot, because the client reads bound data through the pointer
    // when the statement executes, not when it is bound.
    std::string text;
    std::int64_t integer = 0;
    double real = 0;
    // -1 tells the client the value is null; 0 binds the data as given.
    sb2 indicator = 0;
};

struct ColumnSlot {
    // One byte past the column size leaves room for the NUL that SQLT_STR appends, so a 32768-byte
    // value still fits.
    std::vector<char> buffer = std::vector<char>(kColumnBytes + 1);
    // The indicator, length and code are filled in by the client on each fetch, through the
    // pointers passed to the define.
    sb2 indicator = 0;
    ub2 length = 0;
    ub2 code = 0;
};

class OciSession final : public Session {
  public:
    OciSession(std::shared_ptr<const OracleClientLibrary> library, const OciHandles& handles,
               std::string warning)
        : library_(std::move(library)),
          env_(handles.env),
          err_(handles.err),
          svc_(handles.svc),
          server_(handles.server),
          session_(handles.session),
          warning_(std::move(warning)) {}
    // Destroying the session logs off as disconnect does, committing any open work.
    ~OciSession() override { disconnect(); }

    std::expected<std::vector<Row>, DbError> query(const std::string& sql,
                                                   const std::vector<Value>& binds,
                                                   std::size_t max_rows) override {
        std::vector<Row> rows;
        auto done = run(sql, binds, max_rows, &rows);
        if (!done) return std::unexpected(done.error());
        return rows;
    }

    std::expected<long, DbError> execute(const std::string& sql) override {
        // No binds and no row vector: a SELECT passed here executes without fetching and returns
        // only its row count.
        return run(sql, {}, 0, nullptr);
    }

    // Zero once disconnect has cleared the service context.
    std::uintptr_t handle() const override { return reinterpret_cast<std::uintptr_t>(svc_); }

    std::string logon_warning() const override { return warning_; }

    void disconnect() override {
        const Api& api = library_->api();
        // DISCONNECT commits, as on the local engine, then logs off.
        if (svc_) {
            // No status is checked here; the logoff and detach run whatever the commit returned.
            api.OCITransCommit(svc_, err_, OCI_DEFAULT);
            api.OCISessionEnd(svc_, err_, session_, OCI_DEFAULT);
            api.OCIServerDetach(server_, err_, OCI_DEFAULT);
        }
        // Clearing the pointers makes a second disconnect, such as the destructor's after an
        // explicit one, do nothing. server_ and session_ are used only while svc_ is set.
        svc_ = nullptr;
        // Freeing the environment frees every handle made under it.
        if (env_) api.OCIHandleFree(env_, OCI_HTYPE_ENV);
        env_ = nullptr;
        err_ = nullptr;
    }

  private:
    OciOutcome check(sword status) const {
        // On success the error handle is not read; otherwise its first record supplies the code
        // and text.
        return oci_outcome(status, status == OCI_SUCCESS
                                       ? std::nullopt
                                       : oci_diagnostic(library_->api(), err_, OCI_HTYPE_ERROR));
    }

    std::expected<void, DbError> bind(OCIStmt* stmt, const std::string& sql,
                                      const std::vector<Value>& values,
                                      std::vector<BindSlot>& slots) const {
        // With no values nothing is bound, whatever placeholders the text holds.
        if (values.empty()) return {};
        auto names = placeholder_names(sql);
        if (!names) return std::unexpected(names.error());
        // Values pair with placeholder names one to one, e.g. three names with two values give
        // not-all-bound, and two names with three values give illegal-variable.
        if (values.size() < names->size()) return std::unexpected(ora::not_all_bound());
        if (values.size() > names->size()) return std::unexpected(ora::illegal_variable());
        // Resized once, before any address is taken, so the pointers given to the client never
        // move.
        slots.resize(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            BindSlot& slot = slots[i];
            void* data = nullptr;
            sb4 size = 0;
            ub2 type = SQLT_STR;
            if (const auto* s = std::get_if<std::string>(&values[i])) {
                slot.text = *s;
                data = slot.text.data();
                // The size counts the NUL that SQLT_STR expects, e.g. "abc" binds 4 bytes.
                size = static_cast<sb4>(slot.text.size() + 1);
            } else if (const auto* n = std::get_if<std::int64_t>(&values[i])) {
                slot.integer = *n;
                data = &slot.integer;
                size = sizeof slot.integer;
                type = SQLT_INT;
            } else if (const auto* d = std::get_if<double>(&values[i])) {
                slot.real = *d;
                data = &slot.real;
                size = sizeof slot.real;
                type = SQLT_FLT;
            } else {
                // Any other alternative binds as null: indicator -1 with a one-byte empty string.
                slot.indicator = -1;
                data = slot.text.data();
                size = 1;
            }
            OCIBind* handle = nullptr;
            // The i-th value binds to the i-th name in the order placeholder_names returns them.
            const std::string& name = (*names)[i];
            const auto outcome = check(library_->api().OCIBindByName(
                stmt, &handle, err_, ora_text(name), static_cast<sb4>(name.size()), data, size,
                type, &slot.indicator, nullptr, nullptr, 0, nullptr, OCI_DEFAULT));
            if (outcome.failed()) return std::unexpected(outcome.error());
        }
        return {};
    }

    // Runs one statement; a query's rows (at most max_rows) go into rows.
    std::expected<long, DbError> run(const std::string& sql, const std::vector<Value>& values,
                                     std::size_t max_rows, std::vector<Row>* rows) {
        if (!svc_) return std::unexpected(ora::not_connected());
        const Api& api = library_->api();
        // Declared before the first step that can fail, so every return releases the prepared
        // statement.
        StatementGuard stmt(api, err_);
        auto outcome =
            check(api.OCIStmtPrepare2(svc_, &stmt.handle, err_, ora_text(sql), length(sql), nullptr,
                                      0, OCI_NTV_SYNTAX, OCI_DEFAULT));
        if (outcome.failed()) return std::unexpected(outcome.error());
        std::vector<BindSlot> slots;
        if (auto bound = bind(stmt.handle, sql, values, slots); !bound)
            return std::unexpected(bound.error());
        ub2 type = 0;
        // If this read fails, type stays 0 and the statement runs as a non-query.
        api.OCIAttrGet(stmt.handle, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, err_);
        const bool select = type == OCI_STMT_SELECT;
        // A query runs with no rows fetched yet; anything else runs once.
        outcome = check(api.OCIStmtExecute(svc_, stmt.handle, err_, select ? 0 : 1, 0, nullptr,
                                           nullptr, OCI_DEFAULT));
        if (outcome.failed()) return std::unexpected(outcome.error());
        // A non-query, or a query run through execute, returns the statement's row count instead
        // of fetching.
        if (!select || !rows) {
            ub4 count = 0;
            api.OCIAttrGet(stmt.handle, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_ROW_COUNT, err_);
            return static_cast<long>(count);
        }
        return fetch(stmt.handle, max_rows, *rows);
    }

    // Every column comes as text with its null indicator; the transaction
    // converts it into its target as it does for every interface.
    std::expected<long, DbError> fetch(OCIStmt* stmt, std::size_t max_rows,
                                       std::vector<Row>& rows) {
        const Api& api = library_->api();
        ub4 columns = 0;
        api.OCIAttrGet(stmt, OCI_HTYPE_STMT, &columns, nullptr, OCI_ATTR_PARAM_COUNT, err_);
        // The defines point into these buffers, so the vector is sized once here and never grown
        // while rows are fetched.
        std::vector<ColumnSlot> slots(columns);
        for (ub4 i = 0; i < columns; ++i) {
            OCIDefine* define = nullptr;
            ColumnSlot& slot = slots[i];
            const auto outcome =
                check(api.OCIDefineByPos(stmt, &define, err_, i + 1, slot.buffer.data(),
                                         static_cast<sb4>(slot.buffer.size()), SQLT_STR,
                                         &slot.indicator, &slot.length, &slot.code, OCI_DEFAULT));
            if (outcome.failed()) return std::unexpected(outcome.error());
        }
        // max_rows bounds the loop: with 0 nothing is fetched and the result is 0.
        while (rows.size() < max_rows) {
            const auto outcome =
                check(api.OCIStmtFetch2(stmt, err_, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT));
            // End of data is SQLCode 100, not a failure, so it is tested before failed().
            if (outcome.sqlcode == 100) break;
            if (outcome.failed()) return std::unexpected(outcome.error());
            Row row;
            row.reserve(columns);
            for (const ColumnSlot& slot : slots) {
                // -1 marks a null column; its buffer is not read.
                if (slot.indicator == -1) {
                    row.emplace_back(std::monostate{});
                    continue;
                }
                // A value cut to fit would be stored as if whole.
                if (slot.indicator > 0 || slot.code == kTruncated)
                    return std::unexpected(
                        ora::make(1406, "ORA-01406: fetched column value was truncated"));
                // strnlen stops at the client's terminating NUL but never goes past the buffer,
                // e.g. a fetched "abc" gives a 3-character string.
                row.emplace_back(std::string(slot.buffer.data(),
                                             strnlen(slot.buffer.data(), slot.buffer.size())));
            }
            rows.push_back(std::move(row));
        }
        // The result is the number of rows collected, at most max_rows.
        return static_cast<long>(rows.size());
    }

    std::shared_ptr<const OracleClientLibrary> library_;
    OCIEnv* env_;
    OCIError* err_;
    OCISvcCtx* svc_;
    OCIServer* server_;
    OCISession* session_;
    std::string warning_;
};

}  // namespace

// Reads only the first record. If OCIErrorGet itself does not succeed, the result is empty, and
// oci_outcome then treats an OCI_ERROR as a client failure.
std::optional<OciDiagnostic> oci_diagnostic(const Api& api, void* handle, ub4 type) {
    sb4 code = 0;
    // Room for a server's text with its further lines (newer servers add a
    // "Help:" line with the error's page).
    OraText text[3072] = {};
    if (api.OCIErrorGet(handle, 1, nullptr, &code, text, sizeof text, type) != OCI_SUCCESS)
        return std::nullopt;
    // The last byte is forced to NUL so the copy below stops inside the buffer even when the
    // client fills it.
    text[sizeof text - 1] = 0;
    return OciDiagnostic{code, reinterpret_cast<const char*>(text)};
}

std::unique_ptr<Session> make_oci_session(std::shared_ptr<const OracleClientLibrary> library,
                                          const OciHandles& handles, std::string warning) {
    // The session takes ownership of the handles and frees them in disconnect; its library pointer
    // keeps the client loaded for as long as it lives.
    return std::make_unique<OciSession>(std::move(library), handles, std::move(warning));
}

}  // namespace nuvra::db
