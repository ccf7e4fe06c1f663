// Screens as a finger sees them: what a screen shows lies below the
// navigation bar and above the tab bar, read in window coordinates.

#include <string>
#include <vector>

#include "personal/notifications/notification_header_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/web_view.h"
#include "tests/screens/screens_fixture.h"

namespace pelvar::screens_testing {
namespace {

constexpr double kBarBottom = platform::NavigationController::kBarTop + platform::NavigationController::kBarHeight;

class ScreensLayoutTest : public ScreensTest {
protected:
    struct Case {
        const char* name;
        std::size_t tab;
        std::vector<std::string> taps;  // from the tab's root screen
    };

    void open(const Case& c) {
        ASSERT_TRUE(selectTab(c.tab));
        tabNavigation(c.tab)->popToRootViewController(false);
        pass();
        for (const auto& text : c.taps) ASSERT_TRUE(tap(text)) << text;
        closeAlerts();
    }

    // Every view of the top screen that shows lies below the navigation bar
    // and within the screen: the part of it on screen, in window coordinates.
    void expectNothingUnderTheBar(const std::string& name) {
        auto nav = shownNavigation();
        ASSERT_TRUE(nav && !nav->navigationBar().isHidden());
        auto screen = nav->topViewController();
        const platform::Rect window = platform::Screen::main().bounds();
        int checked = 0;
        screen->view()->walk([&](platform::View& view) {
            if (!view.isVisible()) return;
            const platform::Rect shown = view.visibleRectInWindow();
            if (shown.isEmpty()) return;
            ++checked;
            EXPECT_GE(shown.minY(), kBarBottom) << name << ": " << view.typeName() << " " << view.name();
            EXPECT_LE(shown.maxY(), window.maxY()) << name << ": " << view.typeName() << " " << view.name();
        });
        EXPECT_GT(checked, 0) << name;
    }
};

TEST_F(ScreensLayoutTest, EveryScreensContentStartsBelowTheBar) {
    logIn();
    const std::vector<Case> cases = {
        {"feed", 0, {}},
        {"income overview", 1, {}},
        {"earning guide page", 1, {"clickLeftBarButton"}},
        {"income details page", 1, {"收入明细"}},
        {"withdrawal records page", 1, {"提现记录"}},
        {"income ranking", 1, {"clickRightBarButton"}},
        {"invitation tab", 2, {}},
        {"me page", 3, {}},
        {"notification list", 3, {"消息通知"}},
        {"sign-in", 3, {"签到"}},
        {"feedback chat", 3, {"意见反馈"}},
        {"money guide page", 3, {"赚钱攻略"}},
        {"about page", 3, {"关于我们"}},
        {"profile page", 3, {"小明"}},
    };
    for (const auto& c : cases) {
        open(c);
        if (HasFatalFailure()) return;
        expectNothingUnderTheBar(c.name);
    }
}

TEST_F(ScreensLayoutTest, IncomeBalanceAndItsCaptionShowWhole) {
    logIn();
    open({"income overview", 1, {}});
    for (const char* name : {"restCountTitle", "restCountLabel"}) {
        auto label = window().viewNamed(name);
        ASSERT_TRUE(label) << name;
        EXPECT_TRUE(label->isVisible()) << name;
        EXPECT_EQ(label->visibleRectInWindow(), label->frameInWindow()) << name;
        EXPECT_GE(label->frameInWindow().minY(), kBarBottom) << name;
    }
}

TEST_F(ScreensLayoutTest, WebPagesFillTheScreenBelowTheBar) {
    logIn();
    open({"withdrawal records page", 1, {"提现记录"}});
    std::shared_ptr<platform::WebView> web;
    window().walk([&](platform::View& view) {
        if (auto* found = dynamic_cast<platform::WebView*>(&view); found && found->isVisible())
            web = std::static_pointer_cast<platform::WebView>(found->shared_from_this());
    });
    ASSERT_TRUE(web);
    const platform::Rect screen = platform::Screen::main().bounds();
    // The page's frame (0, 0, W, H - 64) lands right under the bar.
    EXPECT_EQ(web->frameInWindow(), platform::Rect(0, kBarBottom, screen.width(), screen.height() - kBarBottom));
}

TEST_F(ScreensLayoutTest, NotificationListShowsItsTopDateWhole) {
    logIn();
    open({"notification list", 3, {"消息通知"}});
    // The list is scrolled to its newest card; the date of the card at its
    // top stays in view at the list's top.
    std::shared_ptr<platform::View> topDate;
    window().walk([&](platform::View& view) {
        if (!dynamic_cast<NotificationHeaderView*>(&view) || !view.isVisible()) return;
        if (!topDate || view.frameInWindow().minY() < topDate->frameInWindow().minY())
            topDate = view.shared_from_this();
    });
    ASSERT_TRUE(topDate);
    EXPECT_DOUBLE_EQ(topDate->frameInWindow().minY(), kBarBottom);
    EXPECT_EQ(topDate->visibleRectInWindow(), topDate->frameInWindow());
}

}  // namespace
}  // namespace pelvar::screens_testing
