#pragma once
// A fresh installation for each start-up test: a virtual clock, every single
// instance reset, an empty data directory, the storyboards registered and the
// records loaded as at start.

#include <gtest/gtest.h>

#include <memory>

#include "core/global_info.h"
#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "resources/storyboards.h"

#include "core/settings.h"
#include "tests/support/app_device.h"
#include "tests/support/test_settings.h"

namespace pelvar::testing {

// Settings of the tests' own; nothing listens at the service addresses.
using test_support::testSettings;

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalInfo::getInstance().initialPersistedModels(); }
    std::shared_ptr<platform::Window> makeWindow() {
        auto window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        window->makeKeyAndVisible();
        return window;
    }
    static void settle() { platform::RunLoop::main().settle(); }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }

    platform::TemporaryDirectory dataDirectory{"pelvar-startup"};
    std::unique_ptr<test_support::AppDevice> device =
        std::make_unique<test_support::AppDevice>(testSettings(), dataDirectory.path());
};

}  // namespace pelvar::testing
