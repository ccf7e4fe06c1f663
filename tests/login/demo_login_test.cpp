// The newcomer's path, in process, against the stand-in services with their
// demo seed: a fresh installation passes the guide, switches tabs, is asked to
// log in on "收入", logs in with the demo account and finds it stored across
// a restart.

#include <gtest/gtest.h>

#include "core/app_delegate.h"
#include "core/global_info.h"
#include "core/guide/guide_pager_controller.h"
#include "core/login/login_manager.h"
#include "core/login/login_view_controller.h"
#include "core/settings.h"
#include "core/tab_shell/main_tab_bar_controller.h"
#include "core/tab_shell/screen_hook.h"
#include "platform/base/instance_registry.h"
#include "platform/base/json.h"
#include "platform/base/temporary_directory.h"
#include "platform/kit/busy_indicator.h"
#include "platform/foundation/sandbox.h"
#include "platform/net/http_client.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"
#include "platform/sdk/push_service.h"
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

namespace pelvar {
namespace {

class DemoLoginTest : public ::testing::Test {
protected:
    // Each test begins with a first launch on an empty data directory.
    void SetUp() override { startProcess(); }
    // The application started as a new process on the same installation.
    void startProcess() {
        // The application is released before the device, and the old device before the new one is
        // made, so only one process is alive at a time; the data directory and the services
        // outlive both.
        app.reset();
        device.reset();
        device = std::make_unique<test_support::AppDevice>(stand.settings(), dataDirectory.path());
        app = device->launch();
    }
    // Runs the main loop until it settles; tap() calls this after every tap.
    static void settle() { platform::RunLoop::main().settle(); }
    platform::Window& window() { return *app->window; }
    std::shared_ptr<MainTabBarController> tabs() {
        return std::dynamic_pointer_cast<MainTabBarController>(window().rootViewController());
    }
    // Finds a visible view by its text, taps it and settles. It returns false when no visible view
    // shows the text, and otherwise whether the tap reached the view.
    bool tap(const std::string& text) {
        auto view = platform::findVisible(window(), text);
        if (!view) return false;
        bool reached = platform::Finger::tap(*view);
        settle();
        return reached;
    }

    test_support::StandInServices stand;
    platform::TemporaryDirectory dataDirectory{"pelvar-demo"};
    std::unique_ptr<test_support::AppDevice> device;
    std::shared_ptr<AppDelegate> app;
};

TEST_F(DemoLoginTest, NewcomerPassesGuideAndLogsInAsDemo) {
    // A first launch opens on the guide pager.
    ASSERT_TRUE(std::dynamic_pointer_cast<GuidePagerController>(window().rootViewController()));
    ASSERT_TRUE(tap("IntroductionView_skipBtn"));
    ASSERT_TRUE(tabs());

    ASSERT_TRUE(tap("我的"));
    // The fourth tab, index 3, is now selected.
    EXPECT_EQ(tabs()->selectedIndex(), 3u);

    ASSERT_TRUE(tap("收入"));
    // This tab asks for a login: the selection stays at 3, and a navigation controller is
    // presented with the login screen first.
    EXPECT_EQ(tabs()->selectedIndex(), 3u);
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(tabs()->presentedViewController());
    ASSERT_TRUE(nav);
    auto login = std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers().front());
    ASSERT_TRUE(login);

    ASSERT_TRUE(test_support::logInDemoAccount(window(), *login));
    platform::RunLoop::main().advance(1);  // the login screen slides away

    EXPECT_FALSE(tabs()->presentedViewController());
    auto& global = GlobalInfo::getInstance();
    EXPECT_TRUE(LoginManager::shareManager().isLogin());
    // The stored login matches the first seeded demo user, and the push alias is "alias/uid"
    // followed by that id.
    EXPECT_EQ(global.loginInformationModel()->id.textOr(), std::to_string(services::demo::kFirstUserId));
    EXPECT_EQ(global.loginInformationModel()->phone.textOr(), services::demo::kFirstPhone);
    EXPECT_EQ(platform::PushService::shared().account(),
              "alias/uid" + std::to_string(services::demo::kFirstUserId));

    // The demo account's system messages arrive with the first fetch, each in an alert.
    EXPECT_FALSE(platform::AlertView::visibleAlerts().empty());
    // Confirms alerts one at a time until none is frontmost.
    while (auto alert = platform::AlertView::frontmost()) {
        ASSERT_TRUE(alert->tapButton("确定"));
        settle();
    }
    ASSERT_TRUE(tap("收入"));
    // Once logged in, the same tab opens: index 1.
    EXPECT_EQ(tabs()->selectedIndex(), 1u);

    // A restart finds the account, the guide passed and the login kept.
    platform::Application::shared().resignActive();
    startProcess();
    ASSERT_TRUE(tabs());
    EXPECT_TRUE(LoginManager::shareManager().isLogin());
    EXPECT_EQ(GlobalInfo::getInstance().loginInformationModel()->id.textOr(),
              std::to_string(services::demo::kFirstUserId));
    // The password is kept along with the account.
    EXPECT_EQ(GlobalInfo::getInstance().userModel()->password.textOr(), services::demo::kFirstPassword);
}

TEST_F(DemoLoginTest, AWrongPasswordIsRefusedWithTheServicesMessage) {
    ASSERT_TRUE(tap("IntroductionView_skipBtn"));
    ASSERT_TRUE(tap("邀请"));
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(tabs()->presentedViewController());
    ASSERT_TRUE(nav);
    auto login = std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers().front());
    ASSERT_TRUE(login);
    // Types the demo phone and a wrong password into the login screen's fields, which it holds
    // weakly, hence lock().
    ASSERT_TRUE(platform::Finger::type(*login->thePhoneLabel.lock(), services::demo::kFirstPhone));
    ASSERT_TRUE(platform::Finger::type(*login->thePasswordLabel.lock(), "wrong-password"));
    // The login button is found by its action name.
    ASSERT_TRUE(tap("clickLoginButton:"));
    // The login screen stays up, nobody is logged in, and the busy indicator is in its error state
    // with a message.
    EXPECT_TRUE(tabs()->presentedViewController());
    EXPECT_FALSE(LoginManager::shareManager().isLogin());
    EXPECT_TRUE(platform::BusyIndicator::shared().isError());
    EXPECT_FALSE(platform::BusyIndicator::shared().text().empty());
}

}  // namespace
}  // namespace pelvar
