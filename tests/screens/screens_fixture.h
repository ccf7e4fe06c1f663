#pragma once
// The application launched in this process against the stand-in services
// and their demo data, past the first-start guide, with the screens reached
// as a finger reaches them: tabs, visible texts, the bars' back buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/login/login_manager.h"
#include "core/login/login_view_controller.h"
#include "core/tab_shell/main_tab_bar_controller.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/finger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_query.h"
#include "platform/ui/window.h"
#include "tests/support/app_device.h"
#include "tests/support/demo_login.h"
#include "tests/support/stand_in_services.h"

namespace pelvar::screens_testing {

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = device.launch();
        ASSERT_TRUE(tap("IntroductionView_skipBtn"));
        ASSERT_TRUE(tabs());
    }

    static void settle() { platform::RunLoop::main().settle(10); }
    // Lets requests, animations and slides end.
    static void pass(double seconds = 1) {
        platform::RunLoop::main().advance(seconds);
        settle();
    }
    platform::Window& window() { return *app->window; }
    std::shared_ptr<MainTabBarController> tabs() {
        return std::dynamic_pointer_cast<MainTabBarController>(window().rootViewController());
    }
    std::shared_ptr<platform::NavigationController> tabNavigation(std::size_t tab) {
        auto t = tabs();
        if (!t || t->viewControllers().size() <= tab) return nullptr;
        return std::dynamic_pointer_cast<platform::NavigationController>(t->viewControllers()[tab]);
    }
    // The stack on screen: a presented one, else the selected tab's.
    std::shared_ptr<platform::NavigationController> shownNavigation() {
        if (auto presented = std::dynamic_pointer_cast<platform::NavigationController>(tabs()->presentedViewController()))
            return presented;
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs()->selectedViewController());
    }
    bool tap(const std::string& text) {
        auto view = platform::findVisible(window(), text);
        if (!view) return false;
        const bool reached = platform::Finger::tap(*view);
        pass();
        return reached;
    }
    bool selectTab(std::size_t tab) {
        const bool selected = tabs()->tapTab(tab);
        pass();
        return selected;
    }
    // The shown stack's back button, or the top screen's own first left button.
    bool back() {
        auto nav = shownNavigation();
        if (!nav) return false;
        auto& bar = nav->navigationBar();
        std::shared_ptr<platform::Button> button = bar.backButton();
        if (!button || !button->isVisible()) {
            button = nullptr;
            for (const auto& item : bar.leftItemViews()) {
                if (auto b = std::dynamic_pointer_cast<platform::Button>(item); b && b->isVisible()) {
                    button = b;
                    break;
                }
            }
        }
        if (!button || !platform::Finger::tap(*button)) return false;
        pass();
        return true;
    }
    // Logs the demo account in on the login screen that the me page's top
    // cell opens and answers the system-message alerts its first fetch brings.
    void logIn() {
        ASSERT_TRUE(selectTab(3));
        ASSERT_TRUE(tap("登录/注册"));
        auto nav = std::dynamic_pointer_cast<platform::NavigationController>(tabs()->presentedViewController());
        ASSERT_TRUE(nav && !nav->viewControllers().empty());
        auto login = std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers().front());
        ASSERT_TRUE(login);
        ASSERT_TRUE(test_support::logInDemoAccount(window(), *login));
        pass();
        ASSERT_TRUE(LoginManager::shareManager().isLogin());
        closeAlerts();
    }
    void closeAlerts() {
        while (auto alert = platform::AlertView::frontmost()) {
            ASSERT_TRUE(alert->tapButton("确定"));
            settle();
        }
    }

    test_support::StandInServices stand;
    test_support::AppDevice device{stand.settings()};
    std::shared_ptr<AppDelegate> app;
};

}  // namespace pelvar::screens_testing
