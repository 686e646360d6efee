#pragma once
// How long a logon waits for a locked server file: until the connect's
// time-out (the engine's busy time-out when none is set), or until the person
// cancels, whichever comes first.
#include <chrono>

#include "db/interface.hpp"
#include "db/local/sqlite_handle.hpp"

namespace nuvra::db {

class ConnectWait {
  public:
    explicit ConnectWait(const ConnectRequest& request);

    // Waits on this connection the connect's way until restore().
    void install(sqlite3* db);
    // Back to the engine's busy time-out for the session's statements.
    static void restore(sqlite3* db);

    // ORA-01013 for a connect that was cancelled, else the error as it is.
    DbError failure(DbError error) const;
    bool cancelled() const { return cancel_ && cancel_->cancelled(); }

  private:
    static int busy(void* self, int count);

    const ConnectCancel* cancel_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace nuvra::db
