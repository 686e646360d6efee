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
    // From any thread: marks the connect cancelled and interrupts it. The
    // interrupt runs under the lock, so the interface cannot unregister it
    // and free what it touches while it runs.
    void cancel() {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        if (interrupt_) interrupt_();
    }
    bool cancelled() const {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }
    // By the connecting interface; an empty function unregisters (and waits
    // for an interrupt under way). The function may be called from another
    // thread while it is registered; it must not call back into this object.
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
