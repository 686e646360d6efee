#include "db/local/local_server_admin.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>

#include "db/local/dictionary_views.hpp"
#include "db/local/local_server_file.hpp"
#include "db/local/servers_directory.hpp"
#include "db/local/workbench_objects.hpp"
#include "db/logon_mode.hpp"
#include "db/oracle_error_codes.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

// Oracle's rule for unquoted names: a letter, then letters, digits, _ $ #,
// up to 128 bytes as current releases allow.
bool valid_oracle_name(std::string_view name) {
    if (name.empty() || name.size() > 128 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '#')
            return false;
    return true;
}

bool printable(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

std::string quoted_name(std::string_view name) {
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + '"';
}

std::string sqlite_error(sqlite3* db) { return sqlite3_errmsg(db); }

}  // namespace

std::vector<std::string> default_banner() {
    return {"Oracle7 Server Release 7.3.4.0.0 - Production",
            "PL/SQL Release 2.3.4.0.0 - Production", "CORE Version 3.5.4.0.0 - Production",
            "TNS for Linux: Version 2.3.4.0.0 - Production",
            "NLSRTL Version 3.2.4.0.0 - Production"};
}

std::expected<LocalServerAdmin, std::string> LocalServerAdmin::create(
    const std::filesystem::path& dir, const std::string& name, const ServerOptions& options) {
    if (!valid_server_name(name))
        return std::unexpected("invalid server name '" + name +
                               "': use letters, digits, '_', '-' and '.' only");
    if (options.block_size <= 0 || options.multiblock_read_count <= 0)
        return std::unexpected(
            std::string("block size and multiblock read count must be positive"));
    if (const auto made = make_servers_directory(dir))
        return std::unexpected("cannot create " + dir.string() + ": " + made.message());
    clear_dead_litter(dir);
    std::error_code ec;
    const auto file = *server_file(dir, name);
    if (std::filesystem::exists(file, ec))
        return std::unexpected("server '" + name + "' already exists");

    // Built beside its place under a temporary name, then linked in: a failure
    // leaves no half-made server, and link() never replaces a server that
    // appeared meanwhile.
    const auto temp = temporary_server_file(file);
    std::filesystem::remove(temp, ec);
    // The file holds password hashes: its owner's alone whatever the umask.
    // SQLite gives its WAL and shared-memory files the same mode.
    if (const int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600); fd >= 0)
        ::close(fd);
    else
        return std::unexpected("cannot create " + file.string() + ": " + std::strerror(errno));
    {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(temp.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        SqliteDb db(raw);
        if (rc != SQLITE_OK) {
            std::filesystem::remove(temp, ec);
            return std::unexpected("cannot create " + file.string() + ": " + sqlite_error(raw));
        }
        LocalServerAdmin admin(std::move(db), temp);
        Result made = admin.run("PRAGMA journal_mode = WAL");
        if (made)
            made = admin.in_transaction([&]() -> Result {
                if (sqlite3_exec(admin.db_.get(), server_schema_sql().c_str(), nullptr, nullptr,
                                 nullptr) != SQLITE_OK)
                    return std::unexpected(sqlite_error(admin.db_.get()));
                const std::string block = std::to_string(options.block_size);
                const std::string multi = std::to_string(options.multiblock_read_count);
                Result r =
                    admin.run("INSERT INTO srv_parameter VALUES ('db_name', ?)", {options.db_name});
                if (r)
                    r = admin.run("INSERT INTO srv_parameter VALUES ('db_block_size', ?)", {block});
                if (r)
                    r = admin.run(
                        "INSERT INTO srv_parameter VALUES ('db_file_multiblock_read_count', ?)",
                        {multi});
                if (r)
                    r = admin.run("INSERT INTO srv_parameter VALUES ('timed_statistics', 'FALSE')");
                if (r)
                    r = admin.run("INSERT INTO srv_database VALUES (?, datetime('now'))",
                                  {options.db_name});
                return r;
            });
        if (made) made = admin.set_banner(options.banner);
        if (!made) {
            admin.db_.reset();
            std::filesystem::remove(temp, ec);
            return std::unexpected("cannot create " + file.string() + ": " + made.error());
        }
    }
    const bool linked = ::link(temp.c_str(), file.c_str()) == 0;
    std::filesystem::remove(temp, ec);
    if (!linked)
        return std::unexpected("cannot create " + file.string() +
                               ": it already exists or the directory is not writable");
    return open(dir, name);
}

std::expected<LocalServerAdmin, std::string> LocalServerAdmin::open(
    const std::filesystem::path& dir, const std::string& name) {
    if (!valid_server_name(name)) return std::unexpected("invalid server name '" + name + "'");
    clear_dead_litter(dir);
    auto db = open_server_file(dir, name);
    if (!db) {
        if (db.error().code == ora::kUnresolvedIdentifier)
            return std::unexpected("no server '" + name + "' in " + dir.string());
        return std::unexpected(db.error().text);
    }
    return LocalServerAdmin(std::move(*db), *server_file(dir, name));
}

LocalServerAdmin::Result LocalServerAdmin::run(std::string_view sql,
                                               const std::vector<std::optional<std::string>>& args,
                                               int* changes) {
    auto stmt = prepare(db_.get(), sql);
    if (!stmt) return std::unexpected(sqlite_error(db_.get()));
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i])
            bind_text(stmt.get(), static_cast<int>(i + 1), *args[i]);
        else
            sqlite3_bind_null(stmt.get(), static_cast<int>(i + 1));
    }
    int rc = 0;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) return std::unexpected(sqlite_error(db_.get()));
    if (changes) *changes = sqlite3_changes(db_.get());
    return {};
}

LocalServerAdmin::Result LocalServerAdmin::in_transaction(const std::function<Result()>& work) {
    if (auto begun = run("BEGIN IMMEDIATE"); !begun) return begun;
    Result result = work();
    if (result) result = run("COMMIT");
    if (!result) run("ROLLBACK");
    return result;
}

LocalServerAdmin::Result LocalServerAdmin::require_account(const std::string& account) {
    auto stmt = prepare(db_.get(), "SELECT 1 FROM srv_account WHERE name = ?");
    if (!stmt) return std::unexpected(sqlite_error(db_.get()));
    bind_text(stmt.get(), 1, upper(account));
    if (sqlite3_step(stmt.get()) != SQLITE_ROW)
        return std::unexpected("no account '" + upper(account) + "'");
    return {};
}

LocalServerAdmin::Result LocalServerAdmin::add_account(const std::string& name,
                                                       std::string_view password,
                                                       HashStrength strength) {
    if (!valid_oracle_name(name)) return std::unexpected("invalid account name '" + name + "'");
    if (password.empty()) return std::unexpected(std::string("the password must not be empty"));
    if (require_account(name))
        return std::unexpected("account '" + upper(name) + "' already exists");
    const auto hash = hash_password(password, strength);
    if (!hash) return std::unexpected(std::string("the password could not be hashed"));
    return in_transaction([&]() -> Result {
        Result r = run("INSERT INTO srv_account (name, password_hash) VALUES (?, ?)",
                       {upper(name), *hash});
        return r ? keep_unknown_account_hash() : r;
    });
}

LocalServerAdmin::Result LocalServerAdmin::set_password(const std::string& name,
                                                        std::string_view password,
                                                        HashStrength strength) {
    if (auto r = require_account(name); !r) return r;
    if (password.empty()) return std::unexpected(std::string("the password must not be empty"));
    const auto hash = hash_password(password, strength);
    if (!hash) return std::unexpected(std::string("the password could not be hashed"));
    return in_transaction([&]() -> Result {
        Result r =
            run("UPDATE srv_account SET password_hash = ? WHERE name = ?", {*hash, upper(name)});
        return r ? keep_unknown_account_hash() : r;
    });
}

// A logon as an unknown account is checked against this hash, made with the
// cost parameters most of the server's accounts have, so that it costs what a
// wrong password for one of them does.
LocalServerAdmin::Result LocalServerAdmin::keep_unknown_account_hash() {
    std::map<std::string, std::pair<int, std::string>> by_parameters;  // count, a hash
    auto accounts = prepare(db_.get(), "SELECT password_hash FROM srv_account");
    if (!accounts) return std::unexpected(sqlite_error(db_.get()));
    while (sqlite3_step(accounts.get()) == SQLITE_ROW) {
        const std::string hash = column_text(accounts.get(), 0);
        auto& [count, example] = by_parameters[std::string(hash_parameters(hash))];
        ++count;
        example = hash;
    }
    accounts.reset();
    auto stmt = prepare(db_.get(), "SELECT value FROM srv_meta WHERE key = ?");
    if (!stmt) return std::unexpected(sqlite_error(db_.get()));
    bind_text(stmt.get(), 1, kUnknownAccountHash);
    const std::string kept =
        sqlite3_step(stmt.get()) == SQLITE_ROW ? column_text(stmt.get(), 0) : std::string();
    stmt.reset();
    // On a tie the hash kept stays, so that the cost does not swing.
    const auto current = by_parameters.find(std::string(hash_parameters(kept)));
    const std::pair<int, std::string>* most =
        current == by_parameters.end() ? nullptr : &current->second;
    for (const auto& [params, entry] : by_parameters)
        if (!most || entry.first > most->first) most = &entry;
    if (!most || (!kept.empty() && hash_parameters(kept) == hash_parameters(most->second)))
        return {};
    auto dummy = dummy_hash_like(most->second);
    if (!dummy) dummy = dummy_hash(HashStrength::interactive);
    if (!dummy) return std::unexpected(std::string("the password could not be hashed"));
    return run("INSERT OR REPLACE INTO srv_meta (key, value) VALUES (?, ?)",
               {std::string(kUnknownAccountHash), *dummy});
}

LocalServerAdmin::Result LocalServerAdmin::drop_account(const std::string& name) {
    if (auto r = require_account(name); !r) return r;
    return in_transaction([&]() -> Result {
        const std::string account = upper(name);
        Result r = run("DELETE FROM srv_role_grant WHERE account = ?", {account});
        if (r) r = run("DELETE FROM srv_view_revoke WHERE account = ?", {account});
        // A new account of the same name starts without the old one's state.
        if (r) r = run("DELETE FROM srv_admin_privilege WHERE account = ?", {account});
        if (r) r = run("DELETE FROM srv_password_expiry WHERE account = ?", {account});
        // Nor its objects and grants: what it owned passes to the server's
        // administrator, data kept, for a DBA to keep or drop; what it had
        // granted or been granted ends with it.
        if (r)
            r =
                run("DELETE FROM srv_object_grant WHERE grantee = ? OR object IN "
                    "(SELECT name FROM srv_object WHERE owner = ?)",
                    {account, account});
        if (r) r = run("DELETE FROM srv_object WHERE owner = ?", {account});
        if (r) r = run("DELETE FROM srv_account WHERE name = ?", {account});
        if (r) r = keep_unknown_account_hash();
        return r;
    });
}

LocalServerAdmin::Result LocalServerAdmin::grant_role(const std::string& account,
                                                      const std::string& role) {
    if (!valid_oracle_name(role)) return std::unexpected("invalid role name '" + role + "'");
    if (auto r = require_account(account); !r) return r;
    return run("INSERT OR IGNORE INTO srv_role_grant (account, role) VALUES (?, ?)",
               {upper(account), upper(role)});
}

LocalServerAdmin::Result LocalServerAdmin::revoke_role(const std::string& account,
                                                       const std::string& role) {
    if (auto r = require_account(account); !r) return r;
    int changes = 0;
    auto r = run("DELETE FROM srv_role_grant WHERE account = ? AND role = ?",
                 {upper(account), upper(role)}, &changes);
    if (r && changes == 0)
        return std::unexpected("role '" + upper(role) + "' is not granted to " + upper(account));
    return r;
}

LocalServerAdmin::Result LocalServerAdmin::expire_password(const std::string& account,
                                                           long grace_days) {
    constexpr long kMaxGraceDays = 36500;
    if (grace_days < 0 || grace_days > kMaxGraceDays)
        return std::unexpected(std::string("the grace period must be 0 to 36500 days"));
    if (auto r = require_account(account); !r) return r;
    const auto expires_at = static_cast<long long>(std::time(nullptr)) + grace_days * 86400LL;
    return run(
        "INSERT OR REPLACE INTO srv_password_expiry (account, expires_at) "
        "VALUES (?, CAST(? AS INTEGER))",
        {upper(account), std::to_string(expires_at)});
}

LocalServerAdmin::Result LocalServerAdmin::grant_privilege(const std::string& account,
                                                           const std::string& privilege) {
    const std::string name = upper(privilege);
    bool known = false;
    for (const auto mode : {LogonMode::SysDba, LogonMode::SysOper, LogonMode::SysBackup,
                            LogonMode::SysDg, LogonMode::SysKm})
        known = known || logon_mode_name(mode) == name;
    if (!known)
        return std::unexpected("no administrative privilege '" + privilege +
                               "' (SYSDBA, SYSOPER, SYSBACKUP, SYSDG or SYSKM)");
    if (auto r = require_account(account); !r) return r;
    return run("INSERT OR IGNORE INTO srv_admin_privilege (account, privilege) VALUES (?, ?)",
               {upper(account), name});
}

LocalServerAdmin::Result LocalServerAdmin::revoke_privilege(const std::string& account,
                                                            const std::string& privilege) {
    if (auto r = require_account(account); !r) return r;
    int changes = 0;
    auto r = run("DELETE FROM srv_admin_privilege WHERE account = ? AND privilege = ?",
                 {upper(account), upper(privilege)}, &changes);
    if (r && changes == 0)
        return std::unexpected("privilege '" + upper(privilege) + "' is not granted to " +
                               upper(account));
    return r;
}

LocalServerAdmin::Result LocalServerAdmin::revoke_view(const std::string& account,
                                                       const std::string& view) {
    const auto* v = find_dictionary_view(view);
    if (!v) return std::unexpected("no dictionary view '" + view + "'");
    if (auto r = require_account(account); !r) return r;
    return run("INSERT OR IGNORE INTO srv_view_revoke (account, view_key) VALUES (?, ?)",
               {upper(account), std::string(v->key)});
}

LocalServerAdmin::Result LocalServerAdmin::grant_view(const std::string& account,
                                                      const std::string& view) {
    const auto* v = find_dictionary_view(view);
    if (!v) return std::unexpected("no dictionary view '" + view + "'");
    if (auto r = require_account(account); !r) return r;
    return run("DELETE FROM srv_view_revoke WHERE account = ? AND view_key = ?",
               {upper(account), std::string(v->key)});
}

LocalServerAdmin::Result LocalServerAdmin::grant_object(const std::string& grantee,
                                                        const std::string& privilege,
                                                        const std::string& object) {
    const std::string what = upper(privilege);
    if (what != "SELECT" && what != "INSERT" && what != "UPDATE" && what != "DELETE" &&
        what != "ALTER" && what != "INDEX" && what != "ALL")
        return std::unexpected("unknown object privilege '" + privilege + "'");
    if (upper(grantee) != "PUBLIC")
        if (auto r = require_account(grantee); !r) return r;
    auto exists = prepare(db_.get(), "SELECT 1 FROM sqlite_master WHERE name = ? COLLATE NOCASE");
    if (!exists) return std::unexpected(sqlite_error(db_.get()));
    bind_text(exists.get(), 1, object);
    if (sqlite3_step(exists.get()) != SQLITE_ROW || is_engine_object(object))
        return std::unexpected("no table or view '" + object + "'");
    return run(
        "INSERT OR IGNORE INTO srv_object_grant (object, grantee, privilege) VALUES (?, ?, ?)",
        {object, upper(grantee), what});
}

LocalServerAdmin::Result LocalServerAdmin::install_objects(const std::string& version,
                                                           const std::string& base_version) {
    if (!printable(version) || !printable(base_version))
        return std::unexpected(std::string("version texts must be non-empty and printable"));
    const std::string table = "nuvra_version_" + version;
    const std::string base = "nuvra_base_version_" + base_version;
    return in_transaction([&]() -> Result {
        for (const auto& name : {table, base})
            if (auto foreign = foreign_workbench_object(db_.get(), name, {}))
                return std::unexpected(*foreign);
        Result r = run("CREATE TABLE IF NOT EXISTS " + quoted_name(table) + " (installed TEXT)");
        if (r) r = run("CREATE TABLE IF NOT EXISTS " + quoted_name(base) + " (installed TEXT)");
        if (r) r = make_user_table();
        if (r) r = point_synonym("NUVRA_VERSION", table);
        if (r) r = point_synonym("NUVRA_BASE_VERSION", base);
        return r;
    });
}

LocalServerAdmin::Result LocalServerAdmin::make_user_table() {
    // What the registered-user query reads.
    constexpr std::string_view columns[] = {"internal_user_id", "connect_user", "osuser"};
    if (auto foreign = foreign_workbench_object(db_.get(), "nuvra_user", columns))
        return std::unexpected(*foreign);
    Result r =
        run("CREATE TABLE IF NOT EXISTS nuvra_user (internal_user_id INTEGER, "
            "connect_user TEXT, osuser TEXT)");
    if (r) r = run(registered_user_index_sql());
    return r;
}

LocalServerAdmin::Result LocalServerAdmin::point_synonym(const std::string& synonym,
                                                         const std::string& table_name) {
    if (!valid_oracle_name(synonym))
        return std::unexpected("invalid synonym name '" + synonym + "'");
    if (!printable(table_name)) return std::unexpected(std::string("invalid table name"));
    return run(
        "INSERT OR REPLACE INTO srv_synonym (synonym_name, table_owner, table_name) "
        "VALUES (?, NULL, ?)",
        {upper(synonym), table_name});
}

LocalServerAdmin::Result LocalServerAdmin::drop_synonym(const std::string& synonym) {
    int changes = 0;
    auto r = run("DELETE FROM srv_synonym WHERE synonym_name = ?", {upper(synonym)}, &changes);
    if (r && changes == 0) return std::unexpected("no public synonym '" + upper(synonym) + "'");
    return r;
}

LocalServerAdmin::Result LocalServerAdmin::register_user(
    const std::string& connect_user, const std::optional<std::string>& osuser_pattern,
    long internal_user_id) {
    if (!valid_oracle_name(connect_user))
        return std::unexpected("invalid connect user '" + connect_user + "'");
    return in_transaction([&]() -> Result {
        Result r = make_user_table();
        if (r)
            r =
                run("INSERT INTO nuvra_user (internal_user_id, connect_user, osuser) "
                    "VALUES (CAST(? AS INTEGER), ?, ?)",
                    {std::to_string(internal_user_id), upper(connect_user), osuser_pattern});
        return r;
    });
}

LocalServerAdmin::Result LocalServerAdmin::set_parameter(const std::string& name,
                                                         const std::optional<std::string>& value) {
    if (!printable(name)) return std::unexpected(std::string("invalid parameter name"));
    return run("INSERT OR REPLACE INTO srv_parameter (name, value) VALUES (?, ?)", {name, value});
}

LocalServerAdmin::Result LocalServerAdmin::set_database_name(
    const std::optional<std::string>& name) {
    return run("UPDATE srv_database SET name = ?", {name});
}

LocalServerAdmin::Result LocalServerAdmin::set_banner(const std::vector<std::string>& lines) {
    return in_transaction([&]() -> Result {
        Result r = run("DELETE FROM srv_banner");
        for (std::size_t i = 0; r && i < lines.size(); ++i)
            r = run("INSERT INTO srv_banner (line_no, banner) VALUES (CAST(? AS INTEGER), ?)",
                    {std::to_string(i + 1), lines[i]});
        return r;
    });
}

std::expected<std::string, std::string> LocalServerAdmin::show() {
    std::ostringstream out;
    auto list = [&](const char* title, const char* sql) -> Result {
        auto stmt = prepare(db_.get(), sql);
        if (!stmt) return std::unexpected(sqlite_error(db_.get()));
        out << title << ":\n";
        int rc = 0;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            out << " ";
            for (int c = 0; c < sqlite3_column_count(stmt.get()); ++c) {
                out << ' '
                    << (sqlite3_column_type(stmt.get(), c) == SQLITE_NULL
                            ? std::string("(null)")
                            : column_text(stmt.get(), c));
            }
            out << '\n';
        }
        if (rc != SQLITE_DONE) return std::unexpected(sqlite_error(db_.get()));
        return {};
    };
    out << "server file: " << file_.string() << '\n';
    Result r = list("parameters", "SELECT name, value FROM srv_parameter ORDER BY name");
    if (r) r = list("database", "SELECT name FROM srv_database");
    if (r) r = list("banner", "SELECT banner FROM srv_banner ORDER BY line_no");
    if (r)
        r = list("accounts (roles; views not readable)",
                 "SELECT a.name, ifnull((SELECT group_concat(role, ',') FROM srv_role_grant g "
                 "WHERE g.account = a.name), '-'), ifnull((SELECT group_concat(view_key, ',') "
                 "FROM srv_view_revoke v WHERE v.account = a.name), '-') FROM srv_account a "
                 "ORDER BY a.name");
    if (r)
        r = list("administrative privileges",
                 "SELECT account, privilege FROM srv_admin_privilege ORDER BY 1, 2");
    if (r)
        r = list("password expiry (UTC)",
                 "SELECT account, datetime(expires_at, 'unixepoch') FROM srv_password_expiry "
                 "ORDER BY 1");
    if (r)
        r = list("public synonyms", "SELECT synonym_name, table_name FROM srv_synonym ORDER BY 1");
    if (r) {
        auto has_users = prepare(db_.get(), "SELECT 1 FROM nuvra_user LIMIT 0");
        if (has_users)
            r = list("workbench users (id, connect user, osuser pattern)",
                     "SELECT internal_user_id, connect_user, osuser FROM nuvra_user ORDER BY 1");
        else
            out << "workbench users: no nuvra_user table\n";
    }
    if (r) r = list("sessions", "SELECT session_id, username, osuser, logon_time FROM srv_session");
    if (!r) return std::unexpected(r.error());
    return out.str();
}

}  // namespace nuvra::db
