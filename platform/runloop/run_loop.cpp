#include "platform/runloop/run_loop.h"

#include <algorithm>
#include <chrono>

namespace platform {
namespace {
// Shared, so work on another thread that will post back can keep the loop it
// belongs to alive across a reset of the main loop.
std::shared_ptr<RunLoop>& mainSlot() {
    static std::shared_ptr<RunLoop> loop;
    return loop;
}
}  // namespace

namespace {
using Duration = RunLoopWaiter::Duration;

// A wait of `seconds`, kept within what the steady clock can count.
Duration waitOf(double seconds) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(std::clamp(seconds, 0.0, 86400.0)));
}

// How long settleUntil (and settle, with work it does not wait for) sleeps at
// most before looking again.
constexpr auto kConditionCheck = std::chrono::milliseconds(5);
}  // namespace

RunLoop::RunLoop(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)), thread_(std::this_thread::get_id()), waiter_(std::make_shared<ConditionWaiter>()) {}

RunLoop& RunLoop::main() { return *mainShared(); }

std::shared_ptr<RunLoop> RunLoop::mainShared() {
    auto& slot = mainSlot();
    if (!slot) slot.reset(new RunLoop(std::make_unique<SystemClock>()));
    return slot;
}

void RunLoop::resetMainVirtual(double startTime) {
    mainSlot().reset(new RunLoop(std::make_unique<VirtualClock>(startTime)));
}

void RunLoop::resetMainReal() { mainSlot().reset(new RunLoop(std::make_unique<SystemClock>())); }

void RunLoop::resetMainWithClock(std::unique_ptr<Clock> clock) { mainSlot().reset(new RunLoop(std::move(clock))); }

bool RunLoop::isMainThread() { return std::this_thread::get_id() == main().thread_; }

void RunLoop::post(Task task) {
    std::lock_guard guard(mutex_);
    posted_.push_back(std::move(task));
    waiter_->wake();
}

void RunLoop::setWaiter(std::shared_ptr<RunLoopWaiter> waiter) {
    if (!waiter) waiter = std::make_shared<ConditionWaiter>();
    std::lock_guard guard(mutex_);
    waiter_.swap(waiter);  // the loop's own thread: it looks at its tasks before it waits again
}

std::shared_ptr<RunLoopWaiter> RunLoop::waiterIfIdle() {
    std::lock_guard guard(mutex_);
    return posted_.empty() ? waiter_ : nullptr;
}

std::shared_ptr<Timer> RunLoop::postAfter(double seconds, Task task) {
    return scheduleTimer(seconds, false, [task = std::move(task)](Timer&) { task(); });
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, Timer::Action action) {
    auto timer = std::shared_ptr<Timer>(new Timer(std::max(0.0, interval), repeats, std::move(action)));
    timer->fireDate_ = timerNow() + timer->interval_;
    timer->order_ = sequence_++;
    timers_.push_back(timer);
    return timer;
}

void RunLoop::beginExternalWork() {
    std::lock_guard guard(mutex_);
    ++externalWork_;
}

void RunLoop::endExternalWork() {
    std::lock_guard guard(mutex_);
    --externalWork_;
    waiter_->wake();
}

void RunLoop::finishExternalWork(Task result) {
    std::lock_guard guard(mutex_);
    posted_.push_back(std::move(result));
    --externalWork_;
    waiter_->wake();
}

void RunLoop::setUnawaitedWork(std::function<int()> count) { unawaitedWork_ = std::move(count); }

bool RunLoop::settled() {
    int work = 0;
    {
        std::lock_guard guard(mutex_);
        if (!posted_.empty()) return false;
        work = externalWork_;
    }
    // Asked after the count of work, so a request that came to be held meanwhile counts as held.
    return work == 0 || (unawaitedWork_ && work <= unawaitedWork_());
}

int RunLoop::externalWork() const {
    std::lock_guard guard(mutex_);
    return externalWork_;
}

bool RunLoop::runPostedTasks() {
    std::vector<Task> batch;  // takes no memory until it takes the posted tasks
    {
        std::lock_guard guard(mutex_);
        if (posted_.empty()) return false;
        batch.swap(posted_);
    }
    for (auto& task : batch) task();
    return true;
}

bool RunLoop::nextFireDate(double& when) {
    std::erase_if(timers_, [](const auto& t) { return !t->isValid(); });
    if (timers_.empty()) return false;
    when = (*std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
               return a->fireDate_ < b->fireDate_ || (a->fireDate_ == b->fireDate_ && a->order_ < b->order_);
           }))->fireDate_;
    return true;
}

void RunLoop::fire(const std::shared_ptr<Timer>& timer) {
    if (timer->repeats_) {
        // Keep the period's grid; never fire twice for one moment.
        timer->fireDate_ += std::max(timer->interval_, 1e-3);
        if (timer->fireDate_ < timerNow()) timer->fireDate_ = timerNow() + std::max(timer->interval_, 1e-3);
        timer->order_ = sequence_++;
    } else {
        std::erase(timers_, timer);
    }
    auto action = timer->action_;  // the action may invalidate or drop the timer
    if (!timer->repeats_) timer->valid_ = false;
    action(*timer);
}

bool RunLoop::fireDueTimers() {
    bool fired = false;
    for (;;) {
        std::erase_if(timers_, [](const auto& t) { return !t->isValid(); });
        auto due = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
            return a->fireDate_ < b->fireDate_ || (a->fireDate_ == b->fireDate_ && a->order_ < b->order_);
        });
        if (due == timers_.end() || (*due)->fireDate_ > timerNow()) return fired;
        auto timer = *due;
        fire(timer);
        fired = true;
        runPostedTasks();
    }
}

void RunLoop::runUntilIdle() {
    for (;;) {
        bool did = runPostedTasks();
        did = fireDueTimers() || did;
        if (!did) return;
    }
}

bool RunLoop::settle(double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + waitOf(timeoutSeconds);
    for (;;) {
        runUntilIdle();
        if (settled()) return true;
        auto waiter = waiterIfIdle();
        if (!waiter) continue;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // Nothing wakes the loop when a request comes to be held: look again soon.
        Duration wait = deadline - now;
        if (unawaitedWork_) wait = std::min<Duration>(wait, kConditionCheck);
        waiter->wait(wait);
    }
}

bool RunLoop::settleUntil(const std::function<bool()>& done, double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + waitOf(timeoutSeconds);
    for (;;) {
        runUntilIdle();
        if (done()) {
            runUntilIdle();  // what the last finished work handed over
            return true;
        }
        auto waiter = waiterIfIdle();
        if (!waiter) continue;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return done();
        waiter->wait(std::min<Duration>(deadline - now, kConditionCheck));
    }
}

void RunLoop::advance(double seconds) {
    auto* clock = dynamic_cast<VirtualClock*>(clock_.get());
    if (!clock) return;
    double target = clock->now() + std::max(0.0, seconds);
    settle();
    double when = 0;
    while (nextFireDate(when) && when <= target) {
        if (when > clock->now()) clock->set(when);
        fireDueTimers();
        settle();
    }
    clock->set(target);
    settle();
}

void RunLoop::run() {
    {
        std::lock_guard guard(mutex_);
        quit_ = false;
    }
    for (;;) {
        runUntilIdle();
        std::shared_ptr<RunLoopWaiter> waiter;
        {
            std::lock_guard guard(mutex_);
            if (quit_) return;
            if (!posted_.empty()) continue;
            waiter = waiter_;
        }
        double when = 0;
        std::optional<Duration> timeout;
        if (nextFireDate(when)) timeout = waitOf(when - timerNow());
        waiter->wait(timeout);
    }
}

void RunLoop::quit() {
    std::lock_guard guard(mutex_);
    quit_ = true;
    waiter_->wake();
}

}  // namespace platform
