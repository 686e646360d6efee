#include "db/local/access_rights.hpp"

#include <cctype>

#include "db/local/dictionary_views.hpp"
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

// The engine's own tables and SQLite's, which no statement names itself.
bool reserved(const std::string& lower_name) {
    return is_engine_object(lower_name) || lower_name.starts_with("sqlite_");
}

bool schema_table(const std::string& lower_name) {
    return lower_name == "sqlite_master" || lower_name == "sqlite_schema" ||
           lower_name == "sqlite_temp_master" || lower_name == "sqlite_temp_schema";
}

// Functions that hand out the engine's insides or load code; SQLite's own
// serve only its schema changes.
bool forbidden_function(const std::string& lower_name, bool ddl) {
    return lower_name == "fts3_tokenizer" || lower_name == "load_extension" ||
           (lower_name.starts_with("sqlite_") && !ddl);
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
                            if (!reserved(name)) r.owners[name] = column_text(s, 1);
                        });
    if (done)
        done = each_row(db,
                        "SELECT object, privilege FROM srv_object_grant "
                        "WHERE grantee = ? OR grantee = 'PUBLIC'",
                        account, [&](sqlite3_stmt* s) {
                            r.grants.emplace(lower(column_text(s, 0)), column_text(s, 1));
                        });
    if (!done) return std::unexpected(done.error());
    // Every account's logon reads the registered users (the installation's
    // grant to PUBLIC on a real server).
    r.grants.emplace("nuvra_user", "SELECT");
    return r;
}

void AccessCheck::begin() {
    ddl_ = false;
    through_views_.clear();
    bare_reads_.clear();
    denied_.reset();
    changes_.clear();
}

int AccessCheck::deny(DbError error) {
    denied_ = std::move(error);
    return SQLITE_DENY;
}

bool AccessCheck::owns_or_dba(const std::string& name) const {
    const auto it = rights_.owners.find(name);
    return it != rights_.owners.end() && (rights_.dba || it->second == rights_.account);
}

bool AccessCheck::may(const std::string& name, const std::string& privilege) const {
    return owns_or_dba(name) || rights_.grants.contains({name, privilege}) ||
           rights_.grants.contains({name, "ALL"});
}

bool AccessCheck::visible(const std::string& name) const {
    if (owns_or_dba(name)) return true;
    const auto it = rights_.grants.lower_bound({name, ""});
    return it != rights_.grants.end() && it->first == name;
}

int AccessCheck::object(const std::string& name, const std::string& privilege, Use use) {
    const bool allowed = use == Use::drop ? owns_or_dba(name) : may(name, privilege);
    if (allowed) {
        if (use != Use::read && use != Use::write) ddl_ = true;
        return SQLITE_OK;
    }
    // As Oracle: a table one cannot see does not exist; one that can be seen
    // but not used so is a matter of privileges.
    return deny(visible(name) ? ora::insufficient_privileges() : ora::table_not_found());
}

int AccessCheck::decide(int action, const std::string& a_in, const std::string& b_in,
                        const std::string& view) {
    const std::string a = lower(a_in);
    const std::string b = lower(b_in);
    switch (action) {
        case SQLITE_SELECT:
            if (const auto* v = find_dictionary_view_by_sqlite_name(view)) {
                std::string_view tables = v->tables;
                while (!tables.empty()) {
                    const auto blank = tables.find(' ');
                    ++through_views_[std::string(tables.substr(0, blank))];
                    tables.remove_prefix(blank == std::string_view::npos ? tables.size()
                                                                         : blank + 1);
                }
            }
            return SQLITE_OK;
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_FUNCTION:
            return forbidden_function(b, ddl_) ? deny(ora::insufficient_privileges()) : SQLITE_OK;
        case SQLITE_READ: {
            if (const auto* v = find_dictionary_view_by_sqlite_name(a))
                return rights_.revoked_views.contains(std::string(v->key))
                           ? deny(ora::table_not_found())
                           : SQLITE_OK;
            if (const auto* v = find_dictionary_view_by_sqlite_name(view))
                return rights_.revoked_views.contains(std::string(v->key))
                           ? deny(ora::table_not_found())
                           : SQLITE_OK;
            if (a == "dual") return SQLITE_OK;
            if (schema_table(a)) return ddl_ ? SQLITE_OK : deny(ora::table_not_found());
            if (reserved(a)) {
                // A table named in a FROM clause but not read, as a view's
                // tables are under count(*); weighed against the views once
                // the whole statement is known.
                if (b.empty()) {
                    ++bare_reads_[a];
                    return SQLITE_OK;
                }
                return deny(ora::table_not_found());
            }
            // A common table expression is named without a column too.
            if (b.empty() && !rights_.owners.contains(a)) return SQLITE_OK;
            return object(a, "SELECT", Use::read);
        }
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE: {
            // SQLite itself keeps statements from writing its schema table;
            // this is the schema change of an allowed CREATE or DROP.
            if (schema_table(a)) return SQLITE_OK;
            if (reserved(a) || a == "dual") return deny(ora::insufficient_privileges());
            const char* privilege = action == SQLITE_INSERT   ? "INSERT"
                                    : action == SQLITE_UPDATE ? "UPDATE"
                                                              : "DELETE";
            return object(a, privilege, Use::write);
        }
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_VIEW:
            if (reserved(a) || !(rights_.dba || rights_.resource))
                return deny(ora::insufficient_privileges());
            ddl_ = true;
            changes_.push_back({a, true});
            return SQLITE_OK;
        case SQLITE_CREATE_INDEX:
            if (reserved(a) || reserved(b)) return deny(ora::insufficient_privileges());
            if (const int rc = object(b, "INDEX", Use::index); rc != SQLITE_OK) return rc;
            changes_.push_back({a, true});
            return SQLITE_OK;
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_VIEW:
            if (reserved(a)) return deny(ora::insufficient_privileges());
            if (const int rc = object(a, "", Use::drop); rc != SQLITE_OK) return rc;
            changes_.push_back({a, false});
            return SQLITE_OK;
        case SQLITE_DROP_INDEX:
            if (reserved(a) || reserved(b)) return deny(ora::insufficient_privileges());
            if (!owns_or_dba(a) && !owns_or_dba(b))
                return deny(visible(b) ? ora::insufficient_privileges() : ora::table_not_found());
            ddl_ = true;
            changes_.push_back({a, false});
            return SQLITE_OK;
        case SQLITE_REINDEX:  // the filling of an index being made
            return ddl_ ? SQLITE_OK : deny(ora::insufficient_privileges());
        case SQLITE_ALTER_TABLE:
            if (reserved(b)) return deny(ora::insufficient_privileges());
            return object(b, "ALTER", Use::alter);
        default:
            // Temporary objects, triggers, pragmas, attaching files,
            // transactions and the rest are the engine's business.
            return deny(ora::insufficient_privileges());
    }
}

void AccessCheck::record(const std::vector<ObjectChange>& changes) {
    for (const auto& change : changes) {
        if (change.created)
            rights_.owners[change.name] = rights_.account;
        else
            rights_.owners.erase(change.name);
    }
}

std::optional<DbError> AccessCheck::after_prepare() {
    for (const auto& [table, count] : bare_reads_) {
        const auto it = through_views_.find(table);
        if (count > (it == through_views_.end() ? 0 : it->second)) return ora::table_not_found();
    }
    return std::nullopt;
}

}  // namespace nuvra::db
