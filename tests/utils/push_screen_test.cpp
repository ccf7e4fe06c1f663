/*
 * Checks QHCommonUtil's push helper and app-delegate lookup against a live window. Each test
 * installs a fresh AppDelegate as the shared application's delegate and, when it needs one, shows
 * a MainTabBarController as the root. It then compares the selected tab's navigation stack depth
 * before and after a push. A push is expected to land on the selected tab's stack only while the
 * user model says logged in and only once the tab bar has registered itself on the delegate. It
 * must not land for a null screen or for one already on top. settle() runs the virtual main loop
 * so queued work finishes before the assertions.
 */
#include <gtest/gtest.h>

#include "core/app_delegate.h"
#include "core/qh_common_util.h"
#include "core/tab_shell/main_tab_bar_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "utils_fixture.h"

namespace pelvar {
namespace {

class PushScreenTest : public testing::UtilsTest {
protected:
    // Order matters: the base fixture builds the device and the virtual clock first, then the
    // delegate is registered so getAppDelegate can find it, and then a key window the size of the
    // main screen is made visible for controllers to load into.
    void SetUp() override {
        UtilsTest::SetUp();
        delegate = std::make_shared<AppDelegate>();
        platform::Application::shared().setDelegate(delegate);
        window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The delegate is detached before the base fixture drops the device.
        platform::Application::shared().setDelegate(nullptr);
        UtilsTest::TearDown();
    }
    // The tab shell as the window's root; it registers itself when it loads.
    std::shared_ptr<MainTabBarController> showTabs() {
        auto tabs = std::make_shared<MainTabBarController>();
        window->setRootViewController(tabs);
        // Runs pending main-loop work so that the load which registers the shell on the delegate
        // has happened before the tabs are returned.
        settle();
        return tabs;
    }
    // Writes straight into the shared user model, which is the flag the logged-in and logged-out
    // tests vary.
    static void setLoggedIn(bool loggedIn) { GlobalInfo::getInstance().userModel()->isLogin = loggedIn; }
    // Null when the selected tab's controller is not a NavigationController, so tests assert on it
    // before use.
    std::shared_ptr<platform::NavigationController> selectedStack() {
        return std::dynamic_pointer_cast<platform::NavigationController>(
            delegate->mainTabbarController->selectedViewController());
    }

    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<platform::Window> window;
};

// getAppDelegate follows the application's current delegate, not the one set in SetUp: clearing it
// yields null.
TEST_F(PushScreenTest, AppDelegateIsTheApplicationsDelegate) {
    EXPECT_EQ(QHCommonUtil::getAppDelegate(), delegate);
    platform::Application::shared().setDelegate(nullptr);
    EXPECT_EQ(QHCommonUtil::getAppDelegate(), nullptr);
}

TEST_F(PushScreenTest, PushesOntoTheSelectedTabWhileLoggedIn) {
    setLoggedIn(true);
    auto tabs = showTabs();
    ASSERT_EQ(delegate->mainTabbarController, tabs);
    // The push should follow whichever tab is selected; index 3 assumes the shell has at least
    // four tabs.
    tabs->setSelectedIndex(3);
    auto stack = selectedStack();
    ASSERT_TRUE(stack);
    // Depth is read after selecting because each tab has its own stack; a stack holding only its
    // root goes from 1 to 2.
    const auto depth = stack->viewControllers().size();
    auto screen = std::make_shared<platform::ViewController>();
    QHCommonUtil::pushViewController(screen);
    settle();
    EXPECT_EQ(stack->topViewController(), screen);
    EXPECT_EQ(stack->viewControllers().size(), depth + 1);

    // The same screen again: it is on top already.
    QHCommonUtil::pushViewController(screen);
    settle();
    EXPECT_EQ(stack->viewControllers().size(), depth + 1);
}

TEST_F(PushScreenTest, NothingWhileLoggedOut) {
    setLoggedIn(false);
    showTabs();
    auto stack = selectedStack();
    ASSERT_TRUE(stack);
    const auto depth = stack->viewControllers().size();
    QHCommonUtil::pushViewController(std::make_shared<platform::ViewController>());
    settle();
    EXPECT_EQ(stack->viewControllers().size(), depth);
}

TEST_F(PushScreenTest, NothingBeforeTheTabBarExists) {
    setLoggedIn(true);
    // A bare navigation root means the tab shell never loads, so the delegate has no tab bar and
    // the push must leave this stack at its single root.
    auto navigation = platform::NavigationController::withRoot(std::make_shared<platform::ViewController>());
    window->setRootViewController(navigation);
    settle();
    QHCommonUtil::pushViewController(std::make_shared<platform::ViewController>());
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(delegate->mainTabbarController, nullptr);
}

TEST_F(PushScreenTest, NothingWithoutAScreen) {
    setLoggedIn(true);
    showTabs();
    const auto depth = selectedStack()->viewControllers().size();
    // Everything else is in place, so only the null screen can explain an unchanged depth.
    QHCommonUtil::pushViewController(nullptr);
    EXPECT_EQ(selectedStack()->viewControllers().size(), depth);
}

}  // namespace
}  // namespace pelvar
