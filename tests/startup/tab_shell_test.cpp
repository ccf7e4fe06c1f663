#include <gtest/gtest.h>

#include "core/login/login_delegete.h"
#include "core/login/login_manager.h"
#include "core/scene_names.h"
#include "core/tab_shell/login_gated_tab_root.h"
#include "core/tab_shell/main_tab_bar_controller.h"
#include "platform/ui/navigation_controller.h"
#include "startup_fixture.h"

namespace pelvar {
namespace {

// Stands in for the login screen, so the gate can be watched alone.
class LoginStandIn : public platform::ViewController, public LoginFlowScreen {};

// A gated tab root under a name of its own, and an ungated screen under the
// income root's name: the gate follows the type, not the name.
class RenamedGatedRoot : public platform::ViewController, public LoginGatedTabRoot {};
// Reports the income root's type name without implementing the gate. If the gate keyed on names,
// this screen would be gated.
class NamedLikeTheIncomeRoot : public platform::ViewController {
public:
    std::string typeName() const override { return "IncomeIndexController"; }
};

class TabShellTest : public testing::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        platform::Storyboard::registerScene(kLoginNavigationScene, [] {
            return platform::NavigationController::withRoot(std::make_shared<LoginStandIn>());
        });
        window = makeWindow();
        tabs = std::dynamic_pointer_cast<MainTabBarController>(
            platform::Storyboard::named(kMainStoryboard)->instantiateInitial());
        // A fatal failure in `SetUp` makes gtest skip the test body, so no test runs with a null
        // `tabs`.
        ASSERT_TRUE(tabs);
        window->setRootViewController(tabs);
    }
    // Returns null when the tab is not a navigation screen. `at` throws for an index past the
    // tabs, and `front` assumes a non-empty stack.
    std::shared_ptr<platform::ViewController> rootOfTab(std::size_t index) {
        auto nav = std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().at(index));
        return nav ? nav->viewControllers().front() : nullptr;
    }
    // Null when nothing is presented or the presented screen is not a navigation screen. Otherwise
    // it returns that screen's first controller.
    std::shared_ptr<platform::ViewController> presentedLogin() {
        auto presented = std::dynamic_pointer_cast<platform::NavigationController>(tabs->presentedViewController());
        if (!presented) return nullptr;
        return presented->viewControllers().front();
    }
    // Sets the flag on the user model directly. The gate reads it on each tap, as the logout test
    // shows.
    void logIn() { GlobalInfo::getInstance().userModel()->isLogin = true; }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<MainTabBarController> tabs;
};

TEST_F(TabShellTest, FourTabsFromTheirStoryboards) {
    ASSERT_EQ(tabs->viewControllers().size(), 4u);
    const char* roots[] = {"EarnMoneyViewController", "IncomeIndexController", "InviteViewController",
                           "PersonalViewController"};
    // The index runs over all four tabs, pairing each with `kMainTabs[i]` and `roots[i]`. Both
    // images must render always-original, the tint must be pure red, and tab 0 starts selected.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& tab = tabs->viewControllers()[i];
        EXPECT_EQ(tab->title(), kMainTabs[i].title);
        EXPECT_EQ(tab->tabBarItem().title(), kMainTabs[i].title);
        ASSERT_TRUE(tab->tabBarItem().image());
        EXPECT_EQ(tab->tabBarItem().image()->name(), kMainTabs[i].image);
        EXPECT_EQ(tab->tabBarItem().image()->renderingMode(), platform::ImageRenderingMode::AlwaysOriginal);
        ASSERT_TRUE(tab->tabBarItem().selectedImage());
        EXPECT_EQ(tab->tabBarItem().selectedImage()->name(), kMainTabs[i].selectedImage);
        EXPECT_EQ(tab->tabBarItem().selectedImage()->renderingMode(), platform::ImageRenderingMode::AlwaysOriginal);
        ASSERT_TRUE(rootOfTab(i));
        EXPECT_EQ(rootOfTab(i)->typeName(), roots[i]);
    }
    EXPECT_EQ(tabs->tabBar().tintColor(), platform::Color::rgb(255, 0, 0));
    EXPECT_EQ(tabs->selectedIndex(), 0u);
}

TEST_F(TabShellTest, LoggedOutGatedTabsAskForLoginAndStay) {
    for (std::size_t gated : {1u, 2u}) {
        EXPECT_FALSE(tabs->tapTab(gated));
        EXPECT_EQ(tabs->selectedIndex(), 0u);
        auto login = presentedLogin();
        ASSERT_TRUE(login) << "tab " << gated;
        EXPECT_EQ(login->typeName(), "LoginStandIn");
        tabs->dismissViewController(false);
        settle();
    }
    EXPECT_TRUE(tabs->tapTab(3));
    EXPECT_EQ(tabs->selectedIndex(), 3u);
    EXPECT_FALSE(tabs->presentedViewController());
    EXPECT_TRUE(tabs->tapTab(0));
    EXPECT_EQ(tabs->selectedIndex(), 0u);
}

TEST_F(TabShellTest, TheLoginGateFollowsTheRootsTypeNotItsName) {
    struct Case {
        const char* what;
        std::shared_ptr<platform::ViewController> root;
        bool gated;
    };
    const Case cases[] = {
        {"a gated root renamed", std::make_shared<RenamedGatedRoot>(), true},
        {"another screen under the income root's name", std::make_shared<NamedLikeTheIncomeRoot>(), false},
    };
    // Each case replaces tab 1 with a navigation screen over its own root. Tab 0 is tapped first,
    // so the tap on 1 is a real switch. That tap succeeds exactly when the root is not gated, and
    // a login appears exactly when it is.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto screens = tabs->viewControllers();
        screens.at(1) = platform::NavigationController::withRoot(c.root);
        tabs->setViewControllers(screens);
        ASSERT_TRUE(tabs->tapTab(0));
        EXPECT_EQ(tabs->tapTab(1), !c.gated);
        EXPECT_EQ(static_cast<bool>(presentedLogin()), c.gated);
        if (c.gated) tabs->dismissViewController(false);
        settle();
    }
}

// Starting from tab 3, the tap on tab 1 is refused and the selection stays 3. The login manager's
// parent delegate must then be tab 3's root, which is not the gated tab's root.
TEST_F(TabShellTest, LoginIsPresentedOverTheCurrentTabsRoot) {
    ASSERT_TRUE(tabs->tapTab(3));
    ASSERT_FALSE(tabs->tapTab(1));
    EXPECT_EQ(tabs->selectedIndex(), 3u);
    EXPECT_TRUE(presentedLogin());
    // The "me" root asked, and as a login delegate it is told the outcome.
    auto asker = LoginManager::shareManager().parentDelegate();
    ASSERT_TRUE(asker);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::ViewController>(asker), rootOfTab(3));
}

TEST_F(TabShellTest, LoggedInAllTabsSwitchFreely) {
    logIn();
    // Covers every index, including a return to 0 and a second tap on 2. Each succeeds without any
    // login presented.
    for (std::size_t i : {1u, 2u, 3u, 0u, 2u}) {
        EXPECT_TRUE(tabs->tapTab(i));
        EXPECT_EQ(tabs->selectedIndex(), i);
    }
    EXPECT_FALSE(tabs->presentedViewController());
}

TEST_F(TabShellTest, AfterLogoutTheIncomeTabAsksAgain) {
    logIn();
    ASSERT_TRUE(tabs->tapTab(1));
    // Logs out again while tab 1 stays selected.
    GlobalInfo::getInstance().userModel()->isLogin = false;
    // Tapping the already selected tab still goes through the gate: it returns false and presents
    // a login, and the selection stays at 1.
    EXPECT_FALSE(tabs->tapTab(1));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_TRUE(presentedLogin());
}

}  // namespace
}  // namespace pelvar
