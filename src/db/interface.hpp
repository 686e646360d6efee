#pragma once
// A database interface: what a DBMS identifier names. It opens sessions.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "db/connect_cancel.hpp"
#include "db/logon_mode.hpp"
#include "db/value.hpp"

namespace nuvra::db {

using Row = std::vector<Value>;

// What a transaction hands to an interface when it connects.
struct ConnectRequest {
    std::string server_name;  // as the transaction's ServerName, a leading "@" included
    std::string log_id;       // as typed; an administrative suffix is parsed by the interface
    std::string log_pass;
    std::string database;
    std::string dbparm;
    // Not empty: the password is changed to this at logon, in one step with
    // the old one (how an expired password is replaced).
    std::string new_log_pass;
    // Seconds a connect may take before it fails; 0 means the interface's own limit.
    int connect_timeout = 0;
    // Set while the connect may be cancelled from another thread; a
    // cancelled connect fails with ORA-01013.
    ConnectCancel* cancel = nullptr;
};

// One live server session.
class Session {
  public:
    virtual ~Session() = default;
    // Runs a query; fills at most max_rows rows (so callers can tell "more than one").
    virtual std::expected<std::vector<Row>, DbError> query(const std::string& sql,
                                                           const std::vector<Value>& binds,
                                                           std::size_t max_rows) = 0;
    // Runs a statement that returns no rows; the result is the rows affected.
    virtual std::expected<long, DbError> execute(const std::string& sql) = 0;
    // The native handle (DBHandle); never 0 while connected.
    virtual std::uintptr_t handle() const = 0;
    // Ends the session on the server; harmless when called twice.
    virtual void disconnect() = 0;
    // The server's warning at logon (such as ORA-28002, the password will
    // expire), empty when there was none.
    virtual std::string logon_warning() const { return {}; }
    // Starts a unit of work that end_work takes back whole, statements that
    // make or drop objects included. False when the server cannot: an Oracle
    // server commits each such statement on its own.
    virtual bool begin_work() { return false; }
    // Commits the unit begun, or takes it back.
    virtual std::expected<void, DbError> end_work(bool commit) {
        (void)commit;
        return {};
    }
};

class Interface {
  public:
    virtual ~Interface() = default;
    virtual std::expected<std::unique_ptr<Session>, DbError> connect(const ConnectRequest&) = 0;
};

}  // namespace nuvra::db
