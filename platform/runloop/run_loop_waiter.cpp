/*
 * wait sleeps until the woken_ flag is set or the timeout passes, then clears the flag, so each
 * wake ends exactly one wait.
 */
#include "platform/runloop/run_loop_waiter.h"

namespace platform {

void ConditionWaiter::wait(std::optional<Duration> timeout) {
    std::unique_lock lock(mutex_);
    auto woken = [&] { return woken_; };
    if (timeout) {
        condition_.wait_for(lock, *timeout, woken);
    } else {
        condition_.wait(lock, woken);
    }
    woken_ = false;
}

void ConditionWaiter::wake() {
    {
        std::lock_guard guard(mutex_);
        woken_ = true;
    }
    condition_.notify_one();
}

}  // namespace platform
