#pragma once
// Ends a client connect that a person cancels or that outlasts its time-out:
// both call the client's break on the server handle the connect runs on.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "db/connect_cancel.hpp"
#include "db/value.hpp"

namespace nuvra::db {

class ConnectWatch {
  public:
    // cancel may be null; timeout_seconds 0 or less sets no time-out.
    ConnectWatch(ConnectCancel* cancel, int timeout_seconds, std::function<void()> interrupt);
    // Stops watching before the handles the interrupt touches are freed.
    ~ConnectWatch();
    ConnectWatch(const ConnectWatch&) = delete;
    ConnectWatch& operator=(const ConnectWatch&) = delete;

    // ORA-01013 once cancelled, ORA-12170 once timed out; nothing otherwise.
    std::optional<DbError> ended() const;

  private:
    ConnectCancel* cancel_;
    std::function<void()> interrupt_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    bool timed_out_ = false;
    std::thread timer_;
};

}  // namespace nuvra::db
