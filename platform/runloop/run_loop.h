#pragma once
// The main run loop: everything the application does runs here, one task at
// a time. Other threads hand their results over with post(); delayed calls
// and timers fire in time order of the loop's clock.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/runloop/clock.h"
#include "platform/runloop/run_loop_waiter.h"
#include "platform/runloop/timer.h"

namespace platform {

class RunLoop {
public:
    using Task = std::function<void()>;

    // The main loop. Created on first use with the system clock, bound to the
    // thread that first asks for it.
    static RunLoop& main();
    // The main loop as a shared pointer: work under way on another thread
    // holds it, so the loop it reports to outlives a reset of the main loop.
    static std::shared_ptr<RunLoop> mainShared();
    // Replaces the main loop by a fresh one on a virtual clock starting at
    // `startTime` (tests; the calling thread becomes the main thread).
    static void resetMainVirtual(double startTime = 1'700'000'000.0);
    // Replaces the main loop by a fresh one on the system clock.
    static void resetMainReal();
    // Replaces the main loop by a fresh one on `clock`.
    static void resetMainWithClock(std::unique_ptr<Clock> clock);
    static bool isMainThread();

    Clock& clock() { return *clock_; }
    double now() const { return clock_->now(); }

    // Runs `task` on this loop, after what was posted before. Any thread.
    void post(Task task);
    // Runs `task` once `seconds` have passed on the clock. Main thread only.
    std::shared_ptr<Timer> postAfter(double seconds, Task task);
    // A timer firing every `interval` seconds (or once). Main thread only.
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, Timer::Action action);

    // Work under way on another thread that will post its result here
    // (a request, the background save). settle() waits for it.
    void beginExternalWork();
    void endExternalWork();
    // Ends one piece of external work and posts its result, waking the loop
    // once for both. Any thread.
    void finishExternalWork(Task result);
    int externalWork() const;
    // Work under way that settling does not wait for: `count` answers how
    // many pieces of the external work wait on something only a person ends
    // (replies a stand-in service holds back until told to send them).
    // settle() and advance() count the loop settled once nothing else is
    // under way; while they wait they look at `count` every few
    // milliseconds. Null (the default): all external work is waited for.
    // Main thread; `count` may be asked from the main thread only.
    void setUnawaitedWork(std::function<int()> count);

    // Runs posted tasks and due timers until none is left; the clock is not moved.
    void runUntilIdle();
    // As runUntilIdle, and also waits (in real time) for external work to
    // finish and deliver, until `timeoutSeconds` have passed in real time.
    // True when everything settled.
    bool settle(double timeoutSeconds = 30.0);
    // As settle, but only until `done` holds (checked after each round of
    // tasks, and every few milliseconds while waiting, so an outcome on
    // another thread is seen), for waiting on one outcome while other work
    // stays under way.
    // True when `done` came to hold within `timeoutSeconds` of real time.
    bool settleUntil(const std::function<bool()>& done, double timeoutSeconds = 30.0);
    // Virtual clock only: moves time forward by `seconds`, firing every due
    // timer and delayed call in time order, settling after each.
    void advance(double seconds);

    // Application: runs until quit(), sleeping while there is nothing to do.
    void run();
    void quit();

    // How the loop sleeps while it has nothing to run: through `waiter`
    // from now on (null: the default condition variable). Main thread.
    void setWaiter(std::shared_ptr<RunLoopWaiter> waiter);

    // The time of the earliest valid timer, if any, on the clock timers
    // count by (the clock's elapsed seconds).
    bool nextFireDate(double& when);

private:
    explicit RunLoop(std::unique_ptr<Clock> clock);
    double timerNow() const { return clock_->elapsed(); }
    bool runPostedTasks();
    bool fireDueTimers();
    void fire(const std::shared_ptr<Timer>& timer);
    // The waiter to sleep through, when nothing is posted; null otherwise.
    std::shared_ptr<RunLoopWaiter> waiterIfIdle();
    // Nothing posted, and no external work that settling waits for.
    bool settled();

    std::unique_ptr<Clock> clock_;
    std::thread::id thread_;
    mutable std::mutex mutex_;
    std::shared_ptr<RunLoopWaiter> waiter_;  // woken under `mutex_`, so it outlives any wake()
    std::vector<Task> posted_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::uint64_t sequence_ = 0;
    int externalWork_ = 0;
    std::function<int()> unawaitedWork_;
    bool quit_ = false;
};

}  // namespace platform
