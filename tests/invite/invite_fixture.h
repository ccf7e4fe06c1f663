#pragma once
// The invitation screens on the test support's device against its stand-in
// services on one clock in Shanghai time, the demo account logged in
// through the account service (so its session is bound to this
// installation's device identifier), and a tab bar whose first tab holds the
// screen under test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/global_info.h"
#include "core/settings.h"
#include "platform/base/calendar.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"
#include "services/faults.h"
#include "services/seed.h"
#include "tests/support/app_device.h"
#include "tests/support/demo_login.h"
#include "tests/support/one_clock.h"
#include "tests/support/stand_in_services.h"

namespace pelvar::invite_testing {

// 2027-01-15 16:00 in UTC+8.
inline constexpr double kStart = 1'800'000'000.0;

class InviteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeded again on the test's clock, so registration times are relative to it.
        test_support::startClocksAt(stand, kStart);
        window = device.show();
    }

    // Logs the demo account in as the login screen does and stores it.
    void logIn(const std::string& phone = services::demo::kFirstPhone,
               const std::string& password = services::demo::kFirstPassword) {
        ASSERT_TRUE(test_support::logInThroughTheService(phone, password));
    }

    // `screen` at the root of the first tab's navigation stack.
    template <class Screen>
    std::shared_ptr<Screen> showInTab(std::shared_ptr<Screen> screen) {
        tabs = std::make_shared<platform::TabBarController>();
        tabs->setViewControllers({platform::NavigationController::withRoot(screen)});
        window->setRootViewController(tabs);
        settle();
        return screen;
    }
    static void settle() { platform::RunLoop::main().settle(10); }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
    services::Control& control() { return stand.control(); }
    std::shared_ptr<platform::NavigationController> navigation() const {
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().front());
    }

    test_support::StandInServices stand;
    test_support::AppDevice device{stand.settings()};
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::TabBarController> tabs;
};

}  // namespace pelvar::invite_testing
