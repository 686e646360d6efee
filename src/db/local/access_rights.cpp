#include "db/local/access_rights.hpp"

#include <cctype>

#include "db/local/access_rules.hpp"
#include "db/local/local_server_file.hpp"
#include "db/local/sqlite_handle.hpp"
#include "db/oracle_errors.hpp"

namespace nuvra::db {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

DbError error_of(sqlite3* db) { return ora::internal(sqlite3_errmsg(db)); }

// Runs `sql` with `account` bound to every parameter, calling `row` per row.
template <typename Row>
std::expected<void, DbError> each_row(sqlite3* db, const char* sql, const std::string& account,
                                      Row row) {
    auto stmt = prepare(db, sql);
    if (!stmt) return std::unexpected(error_of(db));
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt.get()); ++i)
        bind_text(stmt.get(), i, account);
    int rc = 0;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) row(stmt.get());
    if (rc != SQLITE_DONE) return std::unexpected(error_of(db));
    return {};
}

}  // namespace

std::expected<AccountRights, DbError> load_account_rights(sqlite3* db, const std::string& account) {
    AccountRights r;
    r.account = account;
    auto done = each_row(db, "SELECT role FROM srv_role_grant WHERE account = ?", account,
                         [&](sqlite3_stmt* s) {
                             const std::string role = column_text(s, 0);
                             r.dba = r.dba || role == "DBA";
                             r.resource = r.resource || role == "RESOURCE";
                         });
    if (done)
        done = each_row(db, "SELECT view_key FROM srv_view_revoke WHERE account = ?", account,
                        [&](sqlite3_stmt* s) { r.revoked_views.insert(column_text(s, 0)); });
    // An object nobody recorded was made by the server's administrator.
    if (done)
        done = each_row(db,
                        "SELECT m.name, coalesce(o.owner, '') FROM sqlite_master m "
                        "LEFT JOIN srv_object o ON o.name = m.name "
                        "WHERE m.type IN ('table', 'view', 'index')",
                        account, [&](sqlite3_stmt* s) {
                            const std::string name = lower(column_text(s, 0));
                            if (!is_reserved_name(name)) r.owners[name] = column_text(s, 1);
                        });
    if (done)
        done = each_row(db,
                        "SELECT object, privilege FROM srv_object_grant "
                        "WHERE grantee = ? OR grantee = 'PUBLIC'",
                        account, [&](sqlite3_stmt* s) {
                            r.grants.emplace(lower(column_text(s, 0)), column_text(s, 1));
                        });
    if (!done) return std::unexpected(done.error());
    // Where SQLite lists its modules; a build without the list still has the
    // fixed names the rules know.
    each_row(db, "PRAGMA module_list", account,
             [&](sqlite3_stmt* s) { r.table_modules.insert(lower(column_text(s, 0))); });
    // Every account's logon reads the registered users (the installation's
    // grant to PUBLIC on a real server).
    r.grants.emplace("nuvra_user", "SELECT");
    return r;
}

void AccessCheck::begin() {
    state_ = State::recording;
    touched_.clear();
    changes_.clear();
}

int AccessCheck::note(int action, const char* a, const char* b, const char* db) {
    // Outside a session's statement only the engine's own code, which holds
    // the connection, prepares anything.
    if (off_ > 0 || state_ != State::recording) return SQLITE_OK;
    touched_.push_back({action, lower(a ? a : ""), lower(b ? b : ""), lower(db ? db : "")});
    // What SQLite carries out while it prepares is stopped by this answer or
    // not at all.
    return acts_while_prepared(action) ? SQLITE_DENY : SQLITE_OK;
}

std::optional<DbError> AccessCheck::judge() {
    Verdict verdict = judge_statement(touched_, rights_);
    touched_.clear();
    changes_ = std::move(verdict.changes);
    if (verdict.refusal) changes_.clear();
    state_ = verdict.refusal ? State::idle : State::running;
    return verdict.refusal;
}

void AccessCheck::record(const std::vector<ObjectChange>& changes) {
    for (const auto& change : changes) {
        if (change.kind == ObjectChange::Kind::created)
            rights_.owners[change.name] = rights_.account;
        else if (change.kind == ObjectChange::Kind::dropped)
            rights_.owners.erase(change.name);
    }
}

void AccessCheck::rename(const std::string& from, const std::string& to) {
    const auto it = rights_.owners.find(from);
    if (it == rights_.owners.end()) return;
    rights_.owners[to] = it->second;
    rights_.owners.erase(from);
}

}  // namespace nuvra::db
