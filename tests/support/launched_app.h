#pragma once
// The application launched in this process against the stand-in services
// and their demo data, past the first-start guide: the tab bar is the
// window's root. The fixtures of the screen tests build on it.

#include <gtest/gtest.h>

#include <memory>

#include "core/app_delegate.h"
#include "core/login/login_manager.h"
#include "core/login/login_view_controller.h"
#include "core/tab_shell/main_tab_bar_controller.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/finger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_query.h"
#include "platform/ui/window.h"
#include "tests/support/app_device.h"
#include "tests/support/demo_login.h"
#include "tests/support/stand_in_services.h"

namespace pelvar::test_support {

class LaunchedAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = device.launch();
        auto skip = platform::findVisible(window(), "IntroductionView_skipBtn");
        ASSERT_TRUE(skip);
        ASSERT_TRUE(platform::Finger::tap(*skip));
        settle();
        ASSERT_TRUE(tabs());
    }

    // Fails the test when work is still under way after the wait.
    static void settle() { EXPECT_TRUE(platform::RunLoop::main().settle(10)) << "work still under way"; }
    // Lets requests, animations and slides end.
    static void pass(double seconds = 1) {
        platform::RunLoop::main().advance(seconds);
        settle();
    }
    platform::Window& window() { return *app->window; }
    std::shared_ptr<MainTabBarController> tabs() {
        return std::dynamic_pointer_cast<MainTabBarController>(window().rootViewController());
    }
    // The navigation screen of tab `tab`, if it is one.
    std::shared_ptr<platform::NavigationController> tabNavigation(std::size_t tab) {
        auto t = tabs();
        if (!t || t->viewControllers().size() <= tab) return nullptr;
        return std::dynamic_pointer_cast<platform::NavigationController>(t->viewControllers()[tab]);
    }
    // The login screen presented over the tabs, if any.
    std::shared_ptr<LoginViewController> presentedLogin() {
        auto nav = std::dynamic_pointer_cast<platform::NavigationController>(tabs()->presentedViewController());
        if (!nav || nav->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers().front());
    }
    // Logs the demo account in on the presented login screen and answers
    // the system-message alerts that its first fetch brings.
    void logInOnPresentedLogin() {
        auto login = presentedLogin();
        ASSERT_TRUE(login);
        ASSERT_TRUE(logInDemoAccount(window(), *login));
        pass();
        ASSERT_FALSE(tabs()->presentedViewController());
        ASSERT_TRUE(LoginManager::shareManager().isLogin());
        closeAlerts();
    }
    void closeAlerts() {
        while (auto alert = platform::AlertView::frontmost()) {
            ASSERT_TRUE(alert->tapButton("确定"));
            settle();
        }
    }

    StandInServices stand;
    AppDevice device{stand.settings()};
    std::shared_ptr<AppDelegate> app;
};

}  // namespace pelvar::test_support
