#pragma once
// One session on a local server: its own SQLite connection, the account it
// speaks for, and an authorizer that enforces what that account may touch.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "db/interface.hpp"
#include "db/local/oracle_functions.hpp"
#include "db/local/sql_translation.hpp"
#include "db/local/sqlite_handle.hpp"

namespace nuvra::db {

class LocalSession final : public Session {
  public:
    // Opens the session on an already opened server file: records it in the
    // server's session table. `username` must be an existing account.
    static std::expected<std::unique_ptr<LocalSession>, DbError> open(SqliteDb db,
                                                                      std::string username);
    ~LocalSession() override;

    std::expected<std::vector<Row>, DbError> query(const std::string& sql,
                                                   const std::vector<Value>& binds,
                                                   std::size_t max_rows) override;
    std::expected<long, DbError> execute(const std::string& sql) override;
    std::uintptr_t handle() const override;
    void disconnect() override;
    bool begin_work() override;
    std::expected<void, DbError> end_work(bool commit) override;

    std::int64_t session_id() const { return context_.session_id; }

  private:
    explicit LocalSession(SqliteDb db);
    static int authorize(void* self, int action, const char* a, const char* b, const char* db,
                         const char* view);
    int authorize(int action, const char* a, const char* b, const char* view);

    std::expected<std::vector<Row>, DbError> run(const std::string& sql,
                                                 const std::vector<Value>& binds,
                                                 std::size_t max_rows, long* changes);
    std::expected<void, DbError> run_command(const Statement& statement);
    std::expected<void, DbError> remember_settings(const Statement& statement);
    std::expected<void, DbError> load_rights();
    bool holds_role(const std::string& role);
    DbError error_from_sqlite(int rc);

    SqliteDb db_;
    SessionContext context_;
    std::set<std::string> revoked_views_;  // keys of dictionary views this account may not read
    bool engine_named_ = false;            // the statement names an engine table
    bool trusted_ = true;                  // the engine's own statements pass the authorizer
    std::optional<DbError> denied_;        // why the authorizer refused the last statement
};

}  // namespace nuvra::db
