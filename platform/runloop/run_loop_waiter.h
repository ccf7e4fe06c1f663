#pragma once
// How a run loop sleeps while it has nothing to run. By default on a
// condition variable; a part that has its own waiting to do on the loop's
// thread (the network, waiting on its sockets) installs a waiter of its own,
// so the loop sleeps in that wait and one wake-up serves both.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace platform {

class RunLoopWaiter {
public:
    using Duration = std::chrono::steady_clock::duration;

    virtual ~RunLoopWaiter() = default;
    // The loop's thread: sleeps until wake() is called or `timeout` has
    // passed (no limit without one). A wake() that came before the wait ends
    // it at once. It may return sooner; the loop looks again and waits anew.
    // Work the waiter hands to the loop from here (posts) needs no wake-up:
    // the loop looks at its tasks when the wait returns.
    virtual void wait(std::optional<Duration> timeout) = 0;
    // Any thread: ends the wait under way, or the next one.
    virtual void wake() = 0;
};

// The default: a condition variable and a flag that keeps a wake-up until
// the next wait takes it.
class ConditionWaiter final : public RunLoopWaiter {
public:
    void wait(std::optional<Duration> timeout) override;
    void wake() override;

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool woken_ = false;
};

}  // namespace platform
