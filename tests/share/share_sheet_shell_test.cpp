/*
 * Shows CustomAlertView's share sheet over a ClosingScreen in a visible window, then operates it
 * the way a person would, through the shell's screen printer and its tap-by-text helper.
 * ClosingScreen counts both the sheet's close callback and the manager's success callback. SetUp
 * opens the sheet once; tests that need a clean process call freshProcess and open it again.
 * Tapping a platform title should start the matching share and close the sheet, while tapping the
 * cancel title only closes it.
 */
#include <gtest/gtest.h>

#include "app/finger_commands.h"
#include "app/screen_printer.h"
#include "core/share/custom_alert_view.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/weibo_client.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "share_test_support.h"

using namespace pelvar;
using namespace pelvar::testing;

namespace {

// Implements both delegate interfaces and counts each callback, so a test can see how often the
// sheet closed and how often a share was confirmed.
class ClosingScreen : public platform::ViewController, public CustomViewDelegate, public ShareManagerDelegate {
public:
    int closes = 0;
    int successes = 0;
    void custAlertMethod() override { ++closes; }
    void shareSuccessMethod() override { ++successes; }
};

}  // namespace

// The sheet as a person sees it in the device shell, tapped by platform name.
class ShareSheetShellTest : public ShareTest {
protected:
    void SetUp() override {
        ShareTest::SetUp();
        openSheet();
    }
    // A fresh window with the sheet shown over a sharing screen.
    void openSheet() {
        window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        screen = std::make_shared<ClosingScreen>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        sheet = CustomAlertView::initWithFrame({}, screen, screen, 1);
        sheet->showAlterViewForSharTypes({"微信朋友", "微信朋友圈", "QQ好友", "QQ空间", "微博"}, screen, parameters(),
                                         window);
        // Lets the sheet's presentation run for a quarter second on the main loop before anything
        // is printed or tapped.
        platform::RunLoop::main().advance(0.25);
    }
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<ClosingScreen> screen;
    std::shared_ptr<CustomAlertView> sheet;
};

TEST_F(ShareSheetShellTest, ThePrintedScreenShowsTheSheet) {
    auto printed = shell::printScreen(window.get());
    for (const char* text : {"分享到", "微信朋友", "微信朋友圈", "QQ好友", "QQ空间", "微博", "取消"})
        EXPECT_TRUE(printed.shows(text)) << text << "\n" << printed.text;
}

TEST_F(ShareSheetShellTest, TappingAPlatformByNameShares) {
    struct Case {
        const char* name;
        const char* servicePlatform;  // nullptr: Weibo
    };
    for (auto c : {Case{"微信朋友圈", "wxtimeline"}, Case{"QQ空间", "qzone"}, Case{"微博", nullptr}}) {
        // Each case restarts the process and reopens the sheet, so the post or request it checks
        // cannot be left over from the case before.
        freshProcess();
        openSheet();
        auto outcome = shell::tap(*window, shell::Target{c.name, 1, std::nullopt});
        ASSERT_TRUE(outcome.ok) << c.name << ": " << outcome.reason;
        if (c.servicePlatform) {
            ASSERT_TRUE(platform::SocialShareService::shared().lastPost()) << c.name;
            EXPECT_EQ(platform::SocialShareService::shared().lastPost()->platform, c.servicePlatform);
        } else {
            EXPECT_TRUE(platform::WeiboClient::shared().lastRequest());
        }
        // A platform tap both starts the share and closes the sheet once, and the sheet's title no
        // longer shows.
        EXPECT_EQ(screen->closes, 1);
        EXPECT_FALSE(shell::printScreen(window.get()).shows("分享到"));
    }
}

TEST_F(ShareSheetShellTest, TappingCancelCloses) {
    auto outcome = shell::tap(*window, shell::Target{"取消", 1, std::nullopt});
    ASSERT_TRUE(outcome.ok) << outcome.reason;
    EXPECT_EQ(screen->closes, 1);
    // Cancel closes the sheet without posting anything.
    EXPECT_TRUE(platform::SocialShareService::shared().posts().empty());
    EXPECT_FALSE(shell::printScreen(window.get()).shows("分享到"));
}
