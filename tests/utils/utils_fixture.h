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
        startAt("2026-12-12 15:00:00");
        platform::InstanceRegistry::resetAll();
        platform::Sandbox::setDataDirectory(dataDirectory.path());
        platform::Storyboard::unregisterAll();
        registerStoryboards();
        GlobalInfo::getInstance().initialPersistedModels();
    }
    void TearDown() override {
        platform::BackgroundQueue::shared().drain();
        platform::InstanceRegistry::resetAll();
        platform::Storyboard::unregisterAll();
    }
    // Restarts the virtual clock at a local time.
    static void startAt(const std::string& text) { platform::RunLoop::resetMainVirtual(localTime(text)); }
    static double now() { return platform::RunLoop::main().now(); }
    static void settle() { platform::RunLoop::main().settle(); }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }

    platform::TemporaryDirectory dataDirectory{"pelvar-utils"};
};

}  // namespace pelvar::testing
