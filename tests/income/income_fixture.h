#pragma once
// The income screens on the test support's device against its stand-in
// services, both on one clock in Shanghai time. The demo account 10001 can
// be logged in through the account service, as the login screen does.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/global_info.h"
#include "core/scene_names.h"
#include "core/settings.h"
#include "platform/base/calendar.h"
#include "platform/kit/brief_text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"
#include "services/faults.h"
#include "services/seed.h"
#include "tests/support/app_device.h"
#include "tests/support/demo_login.h"
#include "tests/support/one_clock.h"
#include "tests/support/stand_in_services.h"

namespace pelvar::income_testing {

inline constexpr double kStart = 1'800'000'000.0;  // 2027-01-15 16:00 in UTC+8
inline constexpr const char* kDevice = "v8aa0123456789abcdef0123456789ab";

class IncomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::startClocksAt(stand, kStart);
        window = device.show();
        auto& global = GlobalInfo::getInstance();
        global.deviceInfoModel()->uuid = kDevice;
        global.persistModel(global.deviceInfoModel());
    }

    services::Control& control() { return stand.control(); }
    static void settle() { EXPECT_TRUE(platform::RunLoop::main().settle(10)) << "work still under way"; }
    static void advance(double seconds) {
        platform::RunLoop::main().advance(seconds);
        settle();
    }
    static platform::BusyIndicator& hud() { return platform::BusyIndicator::shared(); }

    // Logs the demo account in on the account service and in the global
    // state, as a login from the login screen leaves them.
    void logIn(const std::string& phone = services::demo::kFirstPhone,
               const std::string& password = services::demo::kFirstPassword) {
        ASSERT_TRUE(test_support::logInThroughTheService(phone, password));
    }

    // The income tab's navigation screen from the storyboard, on screen.
    std::shared_ptr<platform::NavigationController> openIncomeTab() {
        auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(
            platform::Storyboard::instantiateScene(kIncomeRootNavigationScene));
        window->setRootViewController(navigation);
        settle();
        return navigation;
    }

    test_support::StandInServices stand;
    test_support::AppDevice device{stand.settings()};
    std::shared_ptr<platform::Window> window;
};

}  // namespace pelvar::income_testing
