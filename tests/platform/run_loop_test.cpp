#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/base/json.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"

using namespace platform;

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override { RunLoop::resetMainVirtual(1000.0); }
    RunLoop& loop() { return RunLoop::main(); }
};

TEST_F(RunLoopTest, AdvanceFiresDelayedCallsAndTimersInTimeOrder) {
    std::vector<std::string> fired;
    loop().postAfter(2.0, [&] { fired.push_back("b@" + std::to_string(int(loop().now()))); });
    loop().postAfter(1.0, [&] { fired.push_back("a@" + std::to_string(int(loop().now()))); });
    auto ticker = loop().scheduleTimer(1.5, true, [&](Timer& t) {
        fired.push_back("t@" + std::to_string(loop().now() - 1000.0).substr(0, 3));
        if (fired.size() >= 4) t.invalidate();
    });
    loop().advance(5.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@1001", "t@1.5", "b@1002", "t@3.0"}));
    EXPECT_DOUBLE_EQ(loop().now(), 1005.0);
    EXPECT_FALSE(ticker->isValid());
}

TEST_F(RunLoopTest, InvalidatedTimerNeverFires) {
    int count = 0;
    auto t = loop().scheduleTimer(1.0, true, [&](Timer&) { ++count; });
    loop().advance(2.5);
    t->invalidate();
    loop().advance(10);
    EXPECT_EQ(count, 2);
}

TEST_F(RunLoopTest, SettleWaitsForWorkOfOtherThreads) {
    bool delivered = false;
    BackgroundQueue::shared().async([&] {
        std::this_thread::yield();
        loop().post([&] { delivered = RunLoop::isMainThread(); });
    });
    EXPECT_TRUE(loop().settle(5));
    EXPECT_TRUE(delivered);
    EXPECT_DOUBLE_EQ(loop().now(), 1000.0);
}

TEST_F(RunLoopTest, SettleUntilStopsAtItsOutcomeWhileOtherWorkGoesOn) {
    std::mutex gate;
    std::unique_lock hold(gate);
    loop().beginExternalWork();  // work that ends only once released
    std::thread held([&] {
        std::lock_guard wait(gate);
        loop().finishExternalWork([] {});
    });
    bool quickDone = false;
    loop().beginExternalWork();
    std::thread quick([&] { loop().finishExternalWork([&] { quickDone = true; }); });
    EXPECT_TRUE(loop().settleUntil([&] { return quickDone; }, 5));
    EXPECT_EQ(loop().externalWork(), 1);
    hold.unlock();
    EXPECT_TRUE(loop().settle(5));
    held.join();
    quick.join();
}

// A reply held back until a person releases it: settling and moving time
// go on without it, but wait for the work that is not held.
TEST_F(RunLoopTest, SettleAndAdvanceDoNotWaitForWorkHeldBack) {
    std::atomic<int> held{1};
    loop().setUnawaitedWork([&] { return held.load(); });
    loop().beginExternalWork();  // the held reply
    EXPECT_TRUE(loop().settle(5));
    int ticks = 0;
    auto ticker = loop().scheduleTimer(1.0, true, [&](Timer&) { ++ticks; });
    loop().advance(3.0);
    EXPECT_EQ(ticks, 3);

    // Other work is waited for even while a reply is held.
    bool otherDelivered = false;
    loop().beginExternalWork();
    std::thread other([&] { loop().finishExternalWork([&] { otherDelivered = true; }); });
    EXPECT_TRUE(loop().settle(5));
    EXPECT_TRUE(otherDelivered);
    other.join();

    // Released: its delivery is waited for again, though the count of held
    // ones drops before the reply arrives.
    held = 0;
    bool releasedDelivered = false;
    std::thread released([&] { loop().finishExternalWork([&] { releasedDelivered = true; }); });
    EXPECT_TRUE(loop().settle(5));
    EXPECT_TRUE(releasedDelivered);
    released.join();
    ticker->invalidate();
    loop().setUnawaitedWork(nullptr);
}

TEST_F(RunLoopTest, ResetWhileBackgroundWorkRunsLeavesNoDanglingLoop) {
    std::mutex gate;
    std::unique_lock hold(gate);
    std::atomic<bool> ran{false};
    BackgroundQueue::shared().async([&] {
        std::lock_guard wait(gate);  // runs once the main loop has been replaced
        ran = true;
    });
    RunLoop::resetMainVirtual(2000.0);  // the old loop is gone for everyone but the task
    hold.unlock();
    BackgroundQueue::shared().drain();
    EXPECT_TRUE(ran);
    EXPECT_EQ(loop().externalWork(), 0);  // the new loop never counted that work
    EXPECT_TRUE(loop().settle(5));
}

// A waiter of the test's own: sleeps as the default one does, and counts.
class CountingWaiter final : public RunLoopWaiter {
public:
    void wait(std::optional<Duration> timeout) override {
        {
            std::lock_guard guard(mutex);
            timeouts.push_back(timeout);
        }
        ++waits;
        waits.notify_all();
        inner.wait(timeout);
    }
    void wake() override {
        ++wakes;
        inner.wake();
    }
    std::optional<Duration> firstTimeout() {
        std::lock_guard guard(mutex);
        return timeouts.empty() ? std::nullopt : timeouts.front();
    }

    std::atomic<int> waits{0};
    std::atomic<int> wakes{0};

private:
    ConditionWaiter inner;
    std::mutex mutex;
    std::vector<std::optional<Duration>> timeouts;
};

TEST_F(RunLoopTest, TheLoopSleepsInItsInstalledWaiterAndPostsWakeIt) {
    auto waiter = std::make_shared<CountingWaiter>();
    loop().setWaiter(waiter);
    bool delivered = false;
    loop().beginExternalWork();
    std::thread worker([&] {
        waiter->waits.wait(0);  // the loop sleeps before the work ends
        loop().finishExternalWork([&] { delivered = true; });
    });
    EXPECT_TRUE(loop().settle(5));
    worker.join();
    EXPECT_TRUE(delivered);
    EXPECT_GE(waiter->wakes, 1);
    ASSERT_TRUE(waiter->firstTimeout());
    EXPECT_LE(*waiter->firstTimeout(), std::chrono::seconds(5)) << "settle sleeps no longer than its limit";

    // Taken out again, it is neither slept in nor woken.
    loop().setWaiter(nullptr);
    int waits = waiter->waits, wakes = waiter->wakes;
    loop().beginExternalWork();
    std::thread again([&] { loop().finishExternalWork([] {}); });
    EXPECT_TRUE(loop().settle(5));
    again.join();
    EXPECT_EQ(waiter->waits, waits);
    EXPECT_EQ(waiter->wakes, wakes);
}

TEST(RunLoopWaiterTest, RunSleepsUntilTheNextTimerOrAPost) {
    RunLoop::resetMainReal();
    auto& loop = RunLoop::main();
    auto waiter = std::make_shared<CountingWaiter>();
    loop.setWaiter(waiter);
    // The timer is far enough away that a slow start (a sanitizer, a busy
    // machine) cannot make it due before the loop first sleeps.
    bool late = false;
    loop.postAfter(60, [&] { late = true; });
    std::thread quitter([&] {
        waiter->waits.wait(0);
        loop.post([&] { loop.quit(); });
    });
    loop.run();
    quitter.join();
    ASSERT_TRUE(waiter->firstTimeout()) << "a loop with a timer sleeps no longer than until it";
    EXPECT_LE(*waiter->firstTimeout(), std::chrono::seconds(60));
    EXPECT_GE(*waiter->firstTimeout(), std::chrono::seconds(50)) << "it sleeps until the timer, not less";
    EXPECT_FALSE(late) << "the post woke it before the timer was due";

    // A timer that comes due ends the sleep and runs.
    bool fired = false;
    loop.postAfter(0.01, [&] { fired = true; });
    loop.settleUntil([&] { return fired; }, 5);
    EXPECT_TRUE(fired);
    RunLoop::resetMainVirtual();
}

// A device clock whose date the user can set while its elapsed time runs on.
class SettableDateClock final : public Clock {
public:
    double now() const override { return date_; }
    double elapsed() const override { return elapsed_; }
    bool isVirtual() const override { return false; }
    void pass(double seconds) {
        date_ += seconds;
        elapsed_ += seconds;
    }
    void setDate(double date) { date_ = date; }

private:
    double date_ = 1'800'000'000.0;
    double elapsed_ = 50.0;
};

TEST(RunLoopClockTest, TimersCountElapsedTimeWhateverTheDateDoes) {
    auto owned = std::make_unique<SettableDateClock>();
    SettableDateClock& clock = *owned;
    RunLoop::resetMainWithClock(std::move(owned));
    RunLoop& loop = RunLoop::main();
    int once = 0, ticks = 0;
    loop.postAfter(1.0, [&] { ++once; });
    loop.scheduleTimer(0.5, true, [&](Timer&) { ++ticks; });

    // The date goes back an hour: the timers still fire when their time has passed.
    clock.setDate(clock.now() - 3600);
    clock.pass(1.2);
    loop.runUntilIdle();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(ticks, 1) << "a late repeating timer fires once, not for every missed period";

    // The date jumps a day ahead: nothing fires before its time.
    clock.setDate(clock.now() + 86400);
    loop.runUntilIdle();
    EXPECT_EQ(ticks, 1);
    clock.pass(0.5);
    loop.runUntilIdle();
    EXPECT_EQ(ticks, 2);
    RunLoop::resetMainVirtual();
}

TEST(JsonTest, ParsesNumbersTextsAndNesting) {
    auto v = json::parse(R"({"a":1,"b":"x","c":[1.5,null,true],"d":{"e":18446744073709551615}})");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["a"], Value(1));
    EXPECT_EQ((*v)["b"], Value("x"));
    EXPECT_EQ((*v)["c"].list()->size(), 3u);
    EXPECT_TRUE((*v)["d"]["e"].isReal());
    EXPECT_TRUE((*v)["missing"].isNull());
}

TEST(JsonTest, RefusesMalformedAndTooDeepDocuments) {
    std::string error;
    for (std::string bad : {"", " ", "{", "{\"a\":}", "[1,2] 3", "\xff"}) {
        EXPECT_FALSE(json::parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    std::string deep(100000, '[');
    EXPECT_FALSE(json::parse(deep));
    std::string ok = std::string(200, '[') + std::string(200, ']');
    EXPECT_TRUE(json::parse(ok));
}
