#pragma once
// The platform's transaction object: logon properties, the outcome of the
// last operation, and embedded SQL through one session.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/interface.hpp"
#include "db/value.hpp"

namespace nuvra::db {

class InterfaceRegistry;

class Transaction {
  public:
    explicit Transaction(InterfaceRegistry& registry);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Logon properties, with the platform's defaults on a new object.
    std::string DBMS;
    std::string Database;
    std::string ServerName;
    std::string UserID;
    std::string LogID;
    std::string LogPass;
    std::string DBPass;
    std::string DBParm;
    std::string Lock;
    bool AutoCommit = false;
    // Beyond the platform's properties: a new password for a logon that
    // changes an expired one, the connect time-out in seconds (0: the
    // interface's own), and how another thread may cancel the connect.
    std::string NewLogPass;
    int ConnectTimeout = 0;
    ConnectCancel* Cancel = nullptr;

    // Outcome of the last operation: SQLCode 0 ok, 100 no row, -1 error.
    long SQLCode = 0;
    long SQLDBCode = 0;
    std::string SQLErrText;
    long SQLNRows = 0;

    // CONNECT USING: loads the interface named by DBMS (999 when it cannot
    // be loaded) and opens a session. A logon that stands with a warning
    // leaves SQLCode and SQLDBCode 0 and the server's warning in SQLErrText.
    void Connect();
    // DISCONNECT USING: harmless when not connected.
    void Disconnect();
    bool IsConnected() const;
    std::uintptr_t DBHandle() const;

    // Embedded single-row SELECT ... INTO. On an error, no row or more than
    // one row the targets keep their values.
    void SelectInto(std::string_view sql, const std::vector<Value>& binds,
                    std::initializer_list<Target> into);
    void SelectInto(std::string_view sql, std::initializer_list<Target> into) {
        SelectInto(sql, {}, into);
    }
    // EXECUTE IMMEDIATE.
    void ExecuteImmediate(std::string_view sql);
    // A unit of work that EndWork(false) takes back whole, new and dropped
    // objects included; false when the server commits those one by one.
    bool BeginWork();
    // Commits the unit (true) or takes it back; the outcome in SQLCode.
    void EndWork(bool commit);

  private:
    void set_ok(long rows);
    void set_error(long sqlcode, const DbError& error);

    InterfaceRegistry& registry_;
    std::unique_ptr<Session> session_;
};

}  // namespace nuvra::db
