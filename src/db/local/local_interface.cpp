#include "db/local/local_interface.hpp"

#include "db/local/connect_wait.hpp"
#include "db/local/local_server_file.hpp"
#include "db/local/local_session.hpp"
#include "db/local/password_hash.hpp"
#include "db/oracle_errors.hpp"
#include "db/sql_tokens.hpp"

namespace nuvra::db {

std::expected<std::unique_ptr<Session>, DbError> LocalInterface::connect(
    const ConnectRequest& request) {
    ConnectWait wait(request);
    if (wait.cancelled()) return std::unexpected(ora::user_cancel());
    auto db = open_server_file(servers_, request.server_name);
    if (!db) return std::unexpected(db.error());
    sqlite3* handle = db->get();
    wait.install(handle);
    const std::string account = upper(request.log_id);
    auto stmt = prepare(db->get(), "SELECT password_hash FROM srv_account WHERE name = ?");
    if (!stmt)
        return std::unexpected(
            ora::oracle_not_available("Local server: the server file is damaged"));
    bind_text(stmt.get(), 1, account);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_BUSY) return std::unexpected(wait.failure(ora::resource_busy()));
    if (rc != SQLITE_ROW || !verify_password(column_text(stmt.get(), 0), request.log_pass))
        return std::unexpected(ora::logon_denied());
    stmt.reset();
    auto session = LocalSession::open(std::move(*db), account);
    if (!session) return std::unexpected(wait.failure(session.error()));
    ConnectWait::restore(handle);
    return std::unique_ptr<Session>(std::move(*session));
}

}  // namespace nuvra::db
