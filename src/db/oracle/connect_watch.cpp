#include "db/oracle/connect_watch.hpp"

#include <chrono>

#include "db/oracle_errors.hpp"

namespace nuvra::db {

ConnectWatch::ConnectWatch(ConnectCancel* cancel, int timeout_seconds,
                           std::function<void()> interrupt)
    : cancel_(cancel), interrupt_(std::move(interrupt)) {
    if (cancel_) cancel_->set_interrupt(interrupt_);
    if (timeout_seconds <= 0) return;
    timer_ = std::thread([this, limit = std::chrono::seconds(timeout_seconds)] {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, limit, [this] { return stopped_; })) return;
        timed_out_ = true;
        interrupt_();
    });
}

ConnectWatch::~ConnectWatch() {
    if (cancel_) cancel_->set_interrupt({});
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
    if (timer_.joinable()) timer_.join();
}

std::optional<DbError> ConnectWatch::ended() const {
    if (cancel_ && cancel_->cancelled()) return ora::user_cancel();
    std::lock_guard lock(mutex_);
    if (timed_out_) return ora::connect_timed_out();
    return std::nullopt;
}

}  // namespace nuvra::db
