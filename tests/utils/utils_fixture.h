#pragma once
// A fresh process for the utility tests: a virtual clock started at a chosen
// local time of a fixed time zone, every single instance reset, an empty
// data directory with the records loaded and the storyboards registered.

#include <gtest/gtest.h>

#include <string>

#include "core/global_info.h"
#include "platform/base/calendar.h"
#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/storyboard.h"
#include "resources/storyboards.h"

#include "tests/support/app_device.h"

namespace pelvar::testing {

inline constexpr const char* kTestZone = "Asia/Shanghai";

// Seconds since 1970 of a local "yyyy-MM-dd HH:mm:ss" text in the test zone.
inline double localTime(const std::string& text) {
    platform::Calendar::setTimeZone(kTestZone);
    auto date = platform::Calendar::parse(text, "yyyy-MM-dd HH:mm:ss");
    EXPECT_TRUE(date.has_value()) << text;
    return date ? date->secondsSince1970 : 0;
}

class UtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Calendar::setTimeZone(kTestZone);
        device = std::make_unique<test_support::AppDevice>(Settings{});
        startAt("2026-12-12 15:00:00");
        GlobalInfo::getInstance().initialPersistedModels();
    }
    void TearDown() override { device.reset(); }
    // Restarts the virtual clock at a local time.
    static void startAt(const std::string& text) { platform::RunLoop::resetMainVirtual(localTime(text)); }
    static double now() { return platform::RunLoop::main().now(); }
    static void settle() { platform::RunLoop::main().settle(); }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }

    std::unique_ptr<test_support::AppDevice> device;
};

}  // namespace pelvar::testing
