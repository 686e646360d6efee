#pragma once
// Posted events: queued by an event, run once it has ended.
#include <deque>
#include <functional>

namespace nuvra::runtime {

class EventQueue {
  public:
    void post(std::function<void()> event) { pending_.push_back(std::move(event)); }
    bool empty() const { return pending_.empty(); }
    // Runs every queued event, including those queued while running; returns how many ran.
    int run_pending() {
        int ran = 0;
        while (!pending_.empty()) {
            auto event = std::move(pending_.front());
            pending_.pop_front();
            event();
            ++ran;
        }
        return ran;
    }

  private:
    std::deque<std::function<void()>> pending_;
};

}  // namespace nuvra::runtime
