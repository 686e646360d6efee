#include "db/local/connect_wait.hpp"

#include <algorithm>
#include <thread>

#include "db/local/local_server_file.hpp"
#include "db/oracle_errors.hpp"

namespace nuvra::db {

ConnectWait::ConnectWait(const ConnectRequest& request)
    : cancel_(request.cancel),
      timeout_(request.connect_timeout > 0
                   ? std::chrono::milliseconds(std::chrono::seconds(request.connect_timeout))
                   : std::chrono::milliseconds(kBusyTimeoutMs)) {}

void ConnectWait::install(sqlite3* db) {
    start();
    sqlite3_busy_handler(db, &ConnectWait::busy, this);
}

void ConnectWait::start() { deadline_ = std::chrono::steady_clock::now() + timeout_; }

void ConnectWait::restore(sqlite3* db) { sqlite3_busy_timeout(db, kBusyTimeoutMs); }

// Looks at Cancel between short sleeps, so a cancelled logon ends at once.
int ConnectWait::busy(void* self, int) {
    const auto* wait = static_cast<const ConnectWait*>(self);
    if (wait->cancelled()) return 0;
    const auto left = wait->deadline_ - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(10)));
    return 1;
}

DbError ConnectWait::failure(DbError error) const {
    return cancelled() ? ora::user_cancel() : std::move(error);
}

}  // namespace nuvra::db
