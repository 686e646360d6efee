#include "db/local/local_interface.hpp"

#include <ctime>
#include <optional>

#include "db/local/account_status.hpp"
#include "db/local/connect_wait.hpp"
#include "db/local/local_server_file.hpp"
#include "db/local/local_session.hpp"
#include "db/local/password_hash.hpp"
#include "db/local/servers_directory.hpp"
#include "db/logon_mode.hpp"
#include "db/oracle_errors.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {
namespace {

// Costs what a wrong password costs, so that timing tells no account names.
void check_unknown_account(sqlite3* db, const std::string& password) {
    std::optional<std::string> hash;
    if (auto stmt = prepare(db, "SELECT value FROM srv_meta WHERE key = ?")) {
        bind_text(stmt.get(), 1, kUnknownAccountHash);
        if (sqlite3_step(stmt.get()) == SQLITE_ROW) hash = column_text(stmt.get(), 0);
    }
    if (!hash) hash = dummy_hash(HashStrength::interactive);
    if (hash) verify_password(*hash, password);
}

}  // namespace

LocalInterface::LocalInterface(std::filesystem::path servers) : servers_(std::move(servers)) {
    clear_dead_litter(servers_);
}

std::expected<std::unique_ptr<Session>, DbError> LocalInterface::connect(
    const ConnectRequest& request) {
    ConnectWait wait(request);
    if (wait.cancelled()) return std::unexpected(ora::user_cancel());
    auto db = open_server_file(servers_, request.server_name);
    if (!db) return std::unexpected(db.error());
    sqlite3* handle = db->get();
    wait.install(handle);
    const ParsedLogon logon = parse_logon_mode(request.log_id);
    const std::string privilege(logon_mode_name(logon.mode));
    // A local server knows no operating-system authentication: "/ AS SYSDBA"
    // is refused as Oracle refuses a user outside the OSDBA group.
    if (logon.user == "/" && logon.mode != LogonMode::Normal)
        return std::unexpected(ora::insufficient_privileges());
    const std::string account = upper(logon.user);
    auto stmt = prepare(db->get(), "SELECT password_hash FROM srv_account WHERE name = ?");
    if (!stmt)
        return std::unexpected(
            ora::oracle_not_available("Local server: the server file is damaged"));
    bind_text(stmt.get(), 1, account);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_BUSY) return std::unexpected(wait.failure(ora::resource_busy()));
    if (rc != SQLITE_ROW) {
        check_unknown_account(db->get(), request.log_pass);
        return std::unexpected(ora::logon_denied());
    }
    const std::string old_hash = column_text(stmt.get(), 0);
    if (!verify_password(old_hash, request.log_pass)) return std::unexpected(ora::logon_denied());
    stmt.reset();
    wait.start();

    if (!privilege.empty()) {
        auto held = holds_admin_privilege(db->get(), account, privilege);
        if (!held) return std::unexpected(wait.failure(held.error()));
        if (!*held) return std::unexpected(ora::insufficient_privileges());
    }

    std::string warning;
    if (!request.new_log_pass.empty()) {
        // The password change at logon: the old password was checked above.
        // The account keeps its strength, and with it what its logons cost.
        auto hash = hash_password_like(request.new_log_pass, old_hash);
        if (!hash) hash = hash_password(request.new_log_pass, HashStrength::interactive);
        if (!hash) return std::unexpected(ora::internal("password hash"));
        if (auto changed = change_password(db->get(), account, *hash); !changed)
            return std::unexpected(wait.failure(changed.error()));
    } else {
        auto state = password_state(db->get(), account, std::time(nullptr));
        if (!state) return std::unexpected(wait.failure(state.error()));
        if (state->kind == PasswordState::Kind::Expired)
            return std::unexpected(ora::password_expired());
        if (state->kind == PasswordState::Kind::Grace)
            warning = ora::password_will_expire(state->days_left).text;
    }

    auto session = LocalSession::open(std::move(*db), account, privilege, warning);
    if (!session) return std::unexpected(wait.failure(session.error()));
    ConnectWait::restore(handle);
    return std::unique_ptr<Session>(std::move(*session));
}

}  // namespace nuvra::db
