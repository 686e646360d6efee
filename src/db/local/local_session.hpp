#pragma once
// One session on a local server: its own SQLite connection, the account it
// speaks for, and an authorizer that enforces what that account may touch.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "db/interface.hpp"
#include "db/local/access_rights.hpp"
#include "db/local/dictionary_tables.hpp"
#include "db/local/oracle_functions.hpp"
#include "db/local/sql_translation.hpp"
#include "db/local/sqlite_handle.hpp"
#include "db/local/statement_deadline.hpp"

namespace nuvra::db {

class LocalSession final : public Session {
  public:
    // Opens the session on an already opened server file: records it in the
    // server's session table. `username` must be an existing account;
    // `privilege` names an administrative logon ("SYSDBA", ...), and a SYSDBA
    // session holds the DBA role. `warning` is the server's text at logon.
    static std::expected<std::unique_ptr<LocalSession>, DbError> open(SqliteDb db,
                                                                      std::string username,
                                                                      std::string privilege = {},
                                                                      std::string warning = {});
    ~LocalSession() override;

    std::expected<std::vector<Row>, DbError> query(const std::string& sql,
                                                   const std::vector<Value>& binds,
                                                   std::size_t max_rows) override;
    std::expected<long, DbError> execute(const std::string& sql) override;
    std::uintptr_t handle() const override;
    void disconnect() override;
    std::string logon_warning() const override { return warning_; }
    bool begin_work() override;
    std::expected<void, DbError> end_work(bool commit) override;

    std::int64_t session_id() const { return context_.session_id; }

    // How long one statement may run before it fails with ORA-02393.
    void set_call_limit(std::chrono::milliseconds limit) { call_limit_ = limit; }

  private:
    explicit LocalSession(SqliteDb db);
    static int authorize(void* self, int action, const char* a, const char* b, const char* db,
                         const char* view);

    std::expected<std::vector<Row>, DbError> run(const std::string& sql,
                                                 const std::vector<Value>& binds,
                                                 std::size_t max_rows, long* changes);
    std::expected<std::vector<Row>, DbError> run_once(const std::string& sql,
                                                      const std::vector<Value>& binds,
                                                      std::size_t max_rows, long* changes);
    std::expected<const Statement*, DbError> translated(const std::string& sql);
    // `first` is the result of a step already taken, or SQLITE_OK.
    std::expected<std::vector<Row>, DbError> step_all(sqlite3_stmt* stmt, std::size_t max_rows,
                                                      long* changes, int first);
    std::expected<void, DbError> record_changes(const std::map<std::string, bool>& before);
    std::expected<void, DbError> run_command(const Statement& statement);
    std::expected<void, DbError> remember_settings(const Statement& statement);
    // True when the rights were read again; `look` reads the file first.
    std::expected<bool, DbError> refresh_rights(bool look);
    std::int64_t seen_version();
    void end_dead_sessions();
    static int progress(void* self);
    DbError error_from_sqlite(int rc);

    AccessCheck access_;
    DictionaryTables dictionary_;  // declared before the connection: it outlives it
    SqliteDb db_;
    SessionContext context_;
    SqliteStmt data_version_;           // PRAGMA data_version: a read of the file
    std::int64_t rights_version_ = -1;  // the file's data version the rights were read at
    bool rights_stale_ = true;          // this session changed objects since
    // Each text is translated once per session.
    std::unordered_map<std::string, Statement> translations_;
    // Shorter than the others' busy time-out, so that a long writer fails first.
    std::chrono::milliseconds call_limit_{std::chrono::seconds(4)};
    StatementDeadline deadline_;   // of the running statement
    bool schema_changed_ = false;  // the statement failed as prepared before a schema change
    std::string warning_;          // the server's warning at logon
};

}  // namespace nuvra::db
