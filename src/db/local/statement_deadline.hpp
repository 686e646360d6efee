#pragma once
// The time by which a session's running statement must end. SQLite's progress
// handler asks every few engine steps; a function that can work for long
// within one step asks while it works.
#include <time.h>

#include <chrono>
#include <optional>

namespace nuvra::db {

class StatementDeadline {
  public:
    void start(std::chrono::milliseconds limit) {
        end_ = now() + limit;
        passed_ = false;
    }
    void stop() { end_.reset(); }

    // Whether the statement must end now; remembered, so that its error can
    // say the time ran out rather than that it was cancelled.
    bool passed() {
        if (!end_ || now() < *end_) return false;
        passed_ = true;
        return true;
    }
    bool has_passed() const { return passed_; }

  private:
    // Asked this often, the clock must be cheap: the coarse monotonic clock
    // costs a few nanoseconds and is a few milliseconds fine.
    static std::chrono::nanoseconds now() {
        timespec t{};
#ifdef CLOCK_MONOTONIC_COARSE
        clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
#else
        clock_gettime(CLOCK_MONOTONIC, &t);
#endif
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }

    std::optional<std::chrono::nanoseconds> end_;  // none while no statement runs
    bool passed_ = false;
};

}  // namespace nuvra::db
