#pragma once
// How long a logon waits for a locked server file: until the connect's
// time-out (the engine's busy time-out when none is set) has passed since it
// began to wait for the lock, or until the person cancels. The password check
// before it is not counted: on a busy machine hashing alone may take longer
// than the time-out, and a logon that was refused for that would lose to
// every logon that came later.
#include <chrono>

#include "db/interface.hpp"
#include "db/local/sqlite_handle.hpp"

namespace nuvra::db {

class ConnectWait {
  public:
    explicit ConnectWait(const ConnectRequest& request);

    // Waits on this connection the connect's way until restore(); the
    // time-out counts from here until start().
    void install(sqlite3* db);
    // The time-out counts from now: call it when the password has been checked.
    void start();
    // Back to the engine's busy time-out for the session's statements.
    static void restore(sqlite3* db);

    // ORA-01013 for a connect that was cancelled, else the error as it is.
    DbError failure(DbError error) const;
    bool cancelled() const { return cancel_ && cancel_->cancelled(); }

  private:
    static int busy(void* self, int count);

    const ConnectCancel* cancel_;
    std::chrono::steady_clock::duration timeout_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace nuvra::db
