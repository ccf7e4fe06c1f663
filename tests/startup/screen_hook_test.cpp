/*
 * Checks the screen hook, installed before any screen loads. It gives each screen in a navigation
 * stack a titleless back item, and an empty custom left item that still lets the back button show.
 * It also sets the bar's back arrow and white tint. A screen that sets its own left item later
 * keeps it, and the sharing edit screen gets only the tint. Bars made before the global appearance
 * still pick it up, and a screen going away hides the busy indicator.
 */
#include <gtest/gtest.h>

#include "core/tab_shell/ntes_custom_left_bar_view.h"
#include "core/tab_shell/screen_hook.h"
#include "platform/kit/busy_indicator.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/navigation_controller.h"
#include "startup_fixture.h"

namespace pelvar {
namespace {

// Has no code of its own, so anything on its navigation item comes from the hook.
class PlainScreen : public platform::ViewController {};

// A screen whose own loading code sets its left item after the hook ran.
class ScreenWithOwnLeftItem : public platform::ViewController {
public:
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        navigationItem().setLeftBarButtonItem(platform::BarButtonItem::withTitle("关闭"));
    }
};

class SharingEditScreen : public platform::ViewController {
public:
    // Reporting the sharing edit type name is what makes the hook treat this screen differently.
    std::string typeName() const override { return kSharingEditScreenTypeName; }
};

class ScreenHookTest : public testing::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // Installed before the window is made and before any screen loads.
        installScreenHook();
        window = makeWindow();
    }
    std::shared_ptr<platform::NavigationController> showStack(std::shared_ptr<platform::ViewController> root) {
        auto nav = platform::NavigationController::withRoot(std::move(root));
        window->setRootViewController(nav);
        return nav;
    }
    // True when the left item carries an NTESCustomLeftBarView as its custom view.
    static bool hasEmptyLeftItem(platform::ViewController& screen) {
        auto item = screen.navigationItem().leftBarButtonItem();
        return item && std::dynamic_pointer_cast<NTESCustomLeftBarView>(item->customView()) != nullptr;
    }
    std::shared_ptr<platform::Window> window;
};

// Both the root and a pushed screen are checked; a left bar view made on its own has a zero frame
// and takes no touches.
TEST_F(ScreenHookTest, EveryScreenGetsTitlelessArrowAndEmptyLeftItem) {
    auto root = std::make_shared<PlainScreen>();
    auto nav = showStack(root);
    auto pushed = std::make_shared<PlainScreen>();
    nav->pushViewController(pushed, false);
    settle();

    for (auto* screen : {root.get(), pushed.get()}) {
        auto back = screen->navigationItem().backBarButtonItem();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->title(), "");
        EXPECT_TRUE(hasEmptyLeftItem(*screen));
        EXPECT_TRUE(screen->navigationItem().leftItemsSupplementBackButton());
    }
    auto& bar = nav->navigationBar();
    ASSERT_TRUE(bar.backIndicatorImage());
    EXPECT_EQ(bar.backIndicatorImage()->name(), "icon_back_normal");
    EXPECT_EQ(bar.backIndicatorImage()->renderingMode(), platform::ImageRenderingMode::AlwaysOriginal);
    ASSERT_TRUE(bar.backIndicatorTransitionMaskImage());
    EXPECT_EQ(bar.backIndicatorTransitionMaskImage()->name(), "icon_back_normal");
    EXPECT_EQ(bar.tintColor(), platform::Color::whiteColor());
    // The back button still shows beside the empty left item.
    ASSERT_TRUE(bar.backButton());
    EXPECT_FALSE(bar.backButton()->isHidden());

    auto left = std::make_shared<NTESCustomLeftBarView>();
    EXPECT_EQ(left->frame(), platform::Rect());
    EXPECT_FALSE(left->isUserInteractionEnabled());
}

TEST_F(ScreenHookTest, AScreensOwnLeftItemWins) {
    auto root = std::make_shared<PlainScreen>();
    auto nav = showStack(root);
    auto own = std::make_shared<ScreenWithOwnLeftItem>();
    nav->pushViewController(own, false);
    settle();
    auto item = own->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title(), "关闭");
    EXPECT_EQ(own->navigationItem().backBarButtonItem()->title(), "");
}

// None of the items or back images are set for this screen's stack; the white tint is the only
// change.
TEST_F(ScreenHookTest, SharingEditScreenOnlyGetsTheWhiteTint) {
    auto edit = std::make_shared<SharingEditScreen>();
    auto nav = showStack(edit);
    settle();
    EXPECT_FALSE(edit->navigationItem().leftBarButtonItem());
    EXPECT_FALSE(edit->navigationItem().backBarButtonItem());
    EXPECT_FALSE(nav->navigationBar().backIndicatorImage());
    EXPECT_EQ(nav->navigationBar().tintColor(), platform::Color::whiteColor());
}

// The navigation controller is made before the appearance is set, so its bar can get the colour
// only when its screen loads.
TEST_F(ScreenHookTest, GlobalBarTintReachesEveryNavigationBar) {
    // A bar made before the appearance was set gets it when its screen loads.
    auto nav = platform::NavigationController::withRoot(std::make_shared<PlainScreen>());
    platform::NavigationBar::appearance().barTintColor = platform::Color::rgb(223, 31, 68);
    window->setRootViewController(nav);
    settle();
    EXPECT_EQ(nav->navigationBar().barTintColor(), platform::Color::rgb(223, 31, 68));
}

// Popping the visible screen hides the shown indicator, and a later dismiss on the hidden
// indicator leaves it hidden.
TEST_F(ScreenHookTest, ADisappearingScreenEndsTheBusyIndicator) {
    auto root = std::make_shared<PlainScreen>();
    auto nav = showStack(root);
    auto pushed = std::make_shared<PlainScreen>();
    nav->pushViewController(pushed, false);
    settle();
    auto& indicator = platform::BusyIndicator::shared();
    indicator.show();
    ASSERT_TRUE(indicator.isShown());
    nav->popViewController(false);
    settle();
    EXPECT_FALSE(indicator.isShown());

    // A reply that later hides it again does no harm.
    indicator.dismiss();
    EXPECT_FALSE(indicator.isShown());
}

}  // namespace
}  // namespace pelvar
