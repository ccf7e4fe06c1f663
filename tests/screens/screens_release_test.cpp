// Closed screens go: a screen that is popped or dismissed leaves the window's
// view hierarchy and is destroyed, however often it is opened and closed.

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/ui/screen_census.h"
#include "tests/screens/screens_fixture.h"

namespace pelvar::screens_testing {
namespace {

constexpr int kCycles = 100;

class ScreensReleaseTest : public ScreensTest {
protected:
    struct Case {
        const char* name;
        std::size_t tab;
        const char* opener;  // the text a finger taps to open the screen
    };

    // Opens and closes the screen kCycles times; every screen opened is gone
    // afterwards, as many screens live as before, and the stack's view holds
    // its top screen's view and its bar alone.
    void openAndCloseRepeatedly(const Case& c) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(selectTab(c.tab));
        std::vector<std::weak_ptr<platform::ViewController>> opened;
        const std::size_t liveBefore = platform::liveScreenCount();
        for (int round = 0; round < kCycles; ++round) {
            auto nav = shownNavigation();
            const auto top = nav->topViewController();
            ASSERT_TRUE(tap(c.opener)) << "round " << round;
            auto shown = shownNavigation();
            ASSERT_NE(shown->topViewController(), top) << "round " << round;
            opened.push_back(shown->topViewController());
            ASSERT_TRUE(back()) << "round " << round;
            closeAlerts();
            ASSERT_EQ(shownNavigation()->topViewController(), top) << "round " << round;
        }
        EXPECT_EQ(platform::liveScreenCount(), liveBefore);
        EXPECT_TRUE(std::all_of(opened.begin(), opened.end(), [](const auto& screen) { return screen.expired(); }));
        auto nav = shownNavigation();
        EXPECT_EQ(nav->view()->subviews().size(), 2u) << "the top screen's view and the bar";
        EXPECT_EQ(nav->childViewControllers().size(), nav->viewControllers().size());
    }
};

TEST_F(ScreensReleaseTest, ClosedLoginScreensLeaveTheWindow) {
    const std::size_t windowViews = window().subviews().size();
    openAndCloseRepeatedly({"login screen", 3, "登录/注册"});
    EXPECT_FALSE(tabs()->presentedViewController());
    EXPECT_EQ(window().subviews().size(), windowViews);
}

TEST_F(ScreensReleaseTest, PoppedScreensLeaveTheStackAndGo) {
    logIn();
    const Case cases[] = {
        {"sign-in", 3, "签到"},
        {"notification list", 3, "消息通知"},
        {"about page", 3, "关于我们"},
        {"withdrawal records", 1, "提现记录"},
        {"income ranking", 1, "clickRightBarButton"},
    };
    for (const auto& c : cases) openAndCloseRepeatedly(c);
}

}  // namespace
}  // namespace pelvar::screens_testing
