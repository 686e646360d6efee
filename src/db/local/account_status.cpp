#include "db/local/account_status.hpp"

#include <array>

#include "db/local/dictionary_views.hpp"
#include "db/oracle_errors.hpp"

namespace nuvra::db {
namespace {

constexpr std::array<std::string_view, 2> kAccountTables{
    // The moment (seconds since the epoch) from which the password is expired;
    // before it the account is in its grace period.
    "CREATE TABLE IF NOT EXISTS srv_password_expiry (account TEXT PRIMARY KEY, "
    "expires_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS srv_admin_privilege (account TEXT NOT NULL, "
    "privilege TEXT NOT NULL, PRIMARY KEY (account, privilege))",
};

// Earlier files answered the dictionary with SQLite views over the engine's
// tables; sessions now read tables the engine fills (dictionary_tables.hpp),
// and a view of the same name would hide them.
std::string old_views_sql() {
    std::string names;
    for (const auto& view : dictionary_views())
        names += (names.empty() ? "'" : ", '") + std::string(view.sqlite_name) + "'";
    return "SELECT name FROM sqlite_master WHERE type = 'view' AND name IN (" + names + ")";
}

// True when a table is missing or a view of the earlier dictionary is left.
bool out_of_date(sqlite3* db) {
    auto tables = prepare(db,
                          "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                          "('srv_password_expiry', 'srv_admin_privilege')");
    if (!tables || sqlite3_step(tables.get()) != SQLITE_ROW ||
        sqlite3_column_int(tables.get(), 0) != static_cast<int>(kAccountTables.size()))
        return true;
    auto views = prepare(db, old_views_sql());
    return !views || sqlite3_step(views.get()) != SQLITE_DONE;
}

bool exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

DbError damaged() { return ora::oracle_not_available("Local server: the server file is damaged"); }

}  // namespace

std::expected<void, std::string> upgrade_server_schema(sqlite3* db) {
    if (!out_of_date(db)) return {};
    if (!exec(db, "BEGIN IMMEDIATE")) return std::unexpected(std::string(sqlite3_errmsg(db)));
    // Another program may have done it while we waited for the lock.
    bool ok = true;
    if (out_of_date(db)) {
        for (const auto sql : kAccountTables) ok = ok && exec(db, std::string(sql));
        for (const auto& view : dictionary_views())
            ok = ok && exec(db, "DROP VIEW IF EXISTS " + std::string(view.sqlite_name));
    }
    const std::string why = ok ? std::string() : sqlite3_errmsg(db);
    if (ok && exec(db, "COMMIT")) return {};
    exec(db, "ROLLBACK");
    return std::unexpected(why.empty() ? std::string(sqlite3_errmsg(db)) : why);
}

std::expected<PasswordState, DbError> password_state(sqlite3* db, const std::string& account,
                                                     std::time_t now) {
    auto stmt = prepare(db, "SELECT expires_at FROM srv_password_expiry WHERE account = ?");
    if (!stmt) return std::unexpected(damaged());
    bind_text(stmt.get(), 1, account);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) return PasswordState{};
    if (rc == SQLITE_BUSY) return std::unexpected(ora::resource_busy());
    if (rc != SQLITE_ROW) return std::unexpected(damaged());
    const std::int64_t expires_at = sqlite3_column_int64(stmt.get(), 0);
    if (now >= expires_at) return PasswordState{PasswordState::Kind::Expired, 0};
    constexpr std::int64_t day = 24 * 60 * 60;
    return PasswordState{PasswordState::Kind::Grace,
                         static_cast<long>((expires_at - now + day - 1) / day)};
}

std::expected<bool, DbError> holds_admin_privilege(sqlite3* db, const std::string& account,
                                                   std::string_view privilege) {
    auto stmt =
        prepare(db, "SELECT 1 FROM srv_admin_privilege WHERE account = ? AND privilege = ?");
    if (!stmt) return std::unexpected(damaged());
    bind_text(stmt.get(), 1, account);
    bind_text(stmt.get(), 2, privilege);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_BUSY) return std::unexpected(ora::resource_busy());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return std::unexpected(damaged());
    return rc == SQLITE_ROW;
}

std::expected<void, DbError> change_password(sqlite3* db, const std::string& account,
                                             const std::string& new_hash) {
    if (!exec(db, "BEGIN IMMEDIATE"))
        return std::unexpected(sqlite3_errcode(db) == SQLITE_BUSY ? ora::resource_busy()
                                                                  : damaged());
    bool ok = false;
    if (auto set = prepare(db, "UPDATE srv_account SET password_hash = ? WHERE name = ?")) {
        bind_text(set.get(), 1, new_hash);
        bind_text(set.get(), 2, account);
        ok = sqlite3_step(set.get()) == SQLITE_DONE;
    }
    if (auto clear = prepare(db, "DELETE FROM srv_password_expiry WHERE account = ?");
        ok && clear) {
        bind_text(clear.get(), 1, account);
        ok = sqlite3_step(clear.get()) == SQLITE_DONE;
    }
    if (ok && exec(db, "COMMIT")) return {};
    const bool busy = sqlite3_errcode(db) == SQLITE_BUSY;
    exec(db, "ROLLBACK");
    return std::unexpected(
        busy ? ora::resource_busy()
             : ora::oracle_not_available("Local server: the server file cannot be written"));
}

}  // namespace nuvra::db
