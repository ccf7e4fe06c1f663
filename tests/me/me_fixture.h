#pragma once
// The application launched in this process against the stand-in services
// and their demo data, past the first-start guide, on the "我的" tab.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app_delegate.h"
#include "core/global_info.h"
#include "core/login/login_manager.h"
#include "core/login/login_view_controller.h"
#include "core/models/notification_view_model.h"
#include "core/settings.h"
#include "core/tab_shell/main_tab_bar_controller.h"
#include "personal/me/personal_top_cell.h"
#include "personal/me/personal_view_controller.h"
#include "platform/base/instance_registry.h"
#include "platform/base/json.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/net/http_client.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/finger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_query.h"
#include "platform/ui/window.h"
#include "resources/storyboards.h"
#include "services/seed.h"
#include "services/services.h"
#include "tests/support/app_device.h"
#include "tests/support/demo_login.h"
#include "tests/support/stand_in_services.h"

namespace pelvar::me_testing {

class MeTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = device.launch();
        ASSERT_TRUE(tap("IntroductionView_skipBtn"));
        ASSERT_TRUE(tabs());
        ASSERT_TRUE(tabs()->tapTab(3));
        settle();
        ASSERT_TRUE(page());
    }

    static void settle() { platform::RunLoop::main().settle(10); }
    // Lets animations and slides end.
    static void pass(double seconds = 1) {
        platform::RunLoop::main().advance(seconds);
        settle();
    }
    platform::Window& window() { return *app->window; }
    std::shared_ptr<MainTabBarController> tabs() {
        return std::dynamic_pointer_cast<MainTabBarController>(window().rootViewController());
    }
    std::shared_ptr<platform::NavigationController> meNavigation() {
        auto t = tabs();
        if (!t || t->viewControllers().size() < 4) return nullptr;
        return std::dynamic_pointer_cast<platform::NavigationController>(t->viewControllers()[3]);
    }
    std::shared_ptr<PersonalViewController> page() {
        auto nav = meNavigation();
        if (!nav || nav->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<PersonalViewController>(nav->viewControllers().front());
    }
    std::shared_ptr<platform::ViewController> topOfMe() {
        auto nav = meNavigation();
        return nav ? nav->topViewController() : nullptr;
    }
    bool tap(const std::string& text) {
        auto view = platform::findVisible(window(), text);
        if (!view) return false;
        const bool reached = platform::Finger::tap(*view);
        settle();
        return reached;
    }
    platform::TableView& table() { return *page()->tableView.lock(); }
    std::shared_ptr<platform::TableViewCell> cell(long section, long row) {
        return table().cellForRow({section, row});
    }
    std::shared_ptr<PersonalTopCell> topCell() { return std::dynamic_pointer_cast<PersonalTopCell>(cell(0, 0)); }
    // A finger on a row of the page.
    void tapRow(long section, long row) {
        table().tapRow({section, row});
        settle();
    }
    // Red dots in the row's content view.
    int dotsIn(long section, long row) {
        auto c = cell(section, row);
        if (!c) return -1;
        int n = 0;
        for (const auto& v : c->contentView().subviews()) n += v->tag() == kPersonalRedBadgeTag ? 1 : 0;
        return n;
    }
    std::string rowText(long section, long row) {
        auto c = cell(section, row);
        return c && c->hasTextLabel() ? c->textLabel().text() : std::string();
    }
    // The login screen presented over the tabs, if any.
    std::shared_ptr<LoginViewController> presentedLogin() {
        auto nav = std::dynamic_pointer_cast<platform::NavigationController>(tabs()->presentedViewController());
        if (!nav || nav->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers().front());
    }
    // Logs the demo account in on the presented login screen and closes the
    // system-message alerts that its first fetch brings.
    void logInOnPresentedScreen() {
        auto login = presentedLogin();
        ASSERT_TRUE(login);
        ASSERT_TRUE(test_support::logInDemoAccount(window(), *login));
        pass();
        ASSERT_FALSE(tabs()->presentedViewController());
        ASSERT_TRUE(LoginManager::shareManager().isLogin());
        while (auto alert = platform::AlertView::frontmost()) {
            ASSERT_TRUE(alert->tapButton("确定"));
            settle();
        }
    }
    void logInFromTopCell() {
        tapRow(0, 0);
        logInOnPresentedScreen();
    }
    NotificationViewModel& flags() { return *GlobalInfo::getInstance().notificationViewModel(); }

    test_support::StandInServices stand;
    test_support::AppDevice device{stand.settings()};
    std::shared_ptr<AppDelegate> app;
};

}  // namespace pelvar::me_testing
