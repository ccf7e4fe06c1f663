/*
 * Exercises the shared reachability monitor. A status change reaches the handler only while
 * monitoring is on, and always later on the main run loop, never inside the call that caused it.
 * SetUp resets the virtual main loop and the instance registry so each test gets a fresh shared
 * monitor, then installs a handler that collects every report in order.
 */
#include <gtest/gtest.h>

#include "platform/base/instance_registry.h"
#include "platform/net/reachability.h"
#include "platform/runloop/run_loop.h"

using namespace platform;

namespace {

class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::resetMainVirtual();
        InstanceRegistry::resetAll();
        monitor().setStatusChangeHandler([this](ReachabilityStatus s) { reports.push_back(s); });
    }
    Reachability& monitor() { return Reachability::shared(); }
    std::vector<ReachabilityStatus> reports;
};

TEST_F(ReachabilityTest, ReportsOnceShortlyAfterTheStart) {
    monitor().setStatus(ReachabilityStatus::ReachableViaWWAN);
    monitor().startMonitoring();
    // The first report after startMonitoring is queued, not delivered synchronously.
    EXPECT_TRUE(reports.empty()) << "reported inside the start";
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(reports, std::vector{ReachabilityStatus::ReachableViaWWAN});
    EXPECT_TRUE(monitor().isReachable());
}

TEST_F(ReachabilityTest, StartWithoutAStatusProbesTheHost) {
    monitor().startMonitoring();
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(reports.size(), 1u);
    // With no status set beforehand, the first report is whatever the system probe returns.
    EXPECT_EQ(reports[0], Reachability::probeSystem());
}

TEST_F(ReachabilityTest, ReportsEveryChangeAndNothingElse) {
    monitor().setStatus(ReachabilityStatus::ReachableViaWiFi);
    monitor().startMonitoring();
    monitor().setStatus(ReachabilityStatus::NotReachable);
    // The repeated NotReachable does not produce a second report: only real changes are queued.
    monitor().setStatus(ReachabilityStatus::NotReachable);
    monitor().setStatus(ReachabilityStatus::ReachableViaWiFi);
    monitor().setStatus(ReachabilityStatus::NotReachable);
    // All queued changes are delivered in the order they happened once the loop runs.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(reports, (std::vector{ReachabilityStatus::ReachableViaWiFi, ReachabilityStatus::NotReachable,
                                    ReachabilityStatus::ReachableViaWiFi, ReachabilityStatus::NotReachable}));
    EXPECT_FALSE(monitor().isReachable());
}

TEST_F(ReachabilityTest, ReportsNothingBeforeStartOrAfterStop) {
    monitor().setStatus(ReachabilityStatus::NotReachable);
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(reports.empty());
    monitor().startMonitoring();
    // Stopping before the loop runs also drops the pending start report.
    monitor().stopMonitoring();
    monitor().setStatus(ReachabilityStatus::ReachableViaWiFi);
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(reports.empty());
    // The status itself still updates while monitoring is off; only the reports stop.
    EXPECT_EQ(monitor().status(), ReachabilityStatus::ReachableViaWiFi);
}

}  // namespace
