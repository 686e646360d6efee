#pragma once
// Lets another thread interrupt a connect that is under way: the front end
// keeps painting while the connect runs and offers Cancel. The interface
// that connects registers how to interrupt itself (the local engine's
// interrupt, the client's break call) for as long as it may block.
#include <functional>
#include <mutex>

namespace nuvra::db {

class ConnectCancel {
  public:
    // From any thread: marks the connect cancelled and interrupts it.
    void cancel() {
        std::function<void()> interrupt;
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
            interrupt = interrupt_;
        }
        if (interrupt) interrupt();
    }
    bool cancelled() const {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }
    // By the connecting interface; an empty function unregisters. The
    // function may be called from another thread while it is registered.
    void set_interrupt(std::function<void()> interrupt) {
        std::lock_guard lock(mutex_);
        interrupt_ = std::move(interrupt);
    }

  private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::function<void()> interrupt_;
};

}  // namespace nuvra::db
