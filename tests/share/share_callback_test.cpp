/*
 * Checks that a sharing app's answer, delivered as an address the application opens together with
 * the identifier of the app that sent it, reaches the screen that started the share. Each test
 * starts a share through the ShareManager singleton with a RecordingShareDelegate as its screen.
 * It then asks SocialShareService for the answer address of the newest post and hands it to
 * Application::receiveURL. The screen's success count and the service's pending-post flag together
 * show whether the answer was taken and whether it counted as a success.
 */
#include <gtest/gtest.h>

#include "core/app_delegate.h"
#include "platform/sdk/social_share_service.h"
#include "platform/ui/application.h"
#include "share_test_support.h"

using namespace pelvar;
using namespace pelvar::testing;
using platform::Application;
using platform::SocialShareService;

// The sharing app's answer comes back as an address the application opens.
class ShareCallbackTest : public ShareTest {
protected:
    void SetUp() override {
        ShareTest::SetUp();
        // Installed after the base set-up, so each test's application routes opened addresses
        // through a new AppDelegate.
        Application::shared().setDelegate(std::make_shared<AppDelegate>());
    }
};

TEST_F(ShareCallbackTest, AppAnswerReachesScreenThroughApplication) {
    struct Case {
        const char* platform;
        const char* source;
        bool success;
        int told;
    };
    const Case cases[] = {{"微信朋友", "com.tencent.xin", true, 1},
                          {"微信朋友圈", "com.tencent.xin", false, 0},
                          {"QQ好友", "com.tencent.mqq", true, 1},
                          {"QQ空间", "com.tencent.mqq", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        auto screen = std::make_shared<RecordingShareDelegate>();
        ShareManager::getInstance().shareForThis(c.platform, parameters(), nullptr, screen);
        // Builds the address the sharing app would open for the newest post, answering success or
        // failure as the case asks.
        std::string url = SocialShareService::shared().callbackURLForLastPost(c.success);
        // A failure answer is accepted as well; only the success cases go on to tell the screen.
        EXPECT_TRUE(Application::shared().receiveURL(url, std::string(c.source)));
        EXPECT_EQ(screen->successes, c.told);
        // Either answer settles the post, so nothing stays pending once an address has been
        // accepted.
        EXPECT_FALSE(SocialShareService::shared().hasPendingPost());
    }
}

TEST_F(ShareCallbackTest, AnAddressWithoutItsSourceConfirmsNothing) {
    for (const char* platform : {"QQ好友", "微信朋友"}) {
        SCOPED_TRACE(platform);
        auto screen = std::make_shared<RecordingShareDelegate>();
        ShareManager::getInstance().shareForThis(platform, parameters(), nullptr, screen);
        const std::string url = SocialShareService::shared().callbackURLForLastPost(true);
        // Without a sending app the address is refused, and the post stays pending so a later
        // answer can still settle it.
        EXPECT_FALSE(Application::shared().receiveURL(url));
        EXPECT_EQ(screen->successes, 0);
        EXPECT_TRUE(SocialShareService::shared().hasPendingPost());
        // The sharing app's own answer still confirms it.
        const std::string source = std::string(platform) == "QQ好友" ? "com.tencent.mqq" : "com.tencent.xin";
        EXPECT_TRUE(Application::shared().receiveURL(url, source));
        EXPECT_EQ(screen->successes, 1);
    }
}

TEST_F(ShareCallbackTest, OtherAppAddressIsRefusedAndAnswersNothing) {
    auto screen = std::make_shared<RecordingShareDelegate>();
    ShareManager::getInstance().shareForThis("微信朋友", parameters(), nullptr, screen);
    // An address under a scheme no sharing app uses is refused, even when it arrives with the
    // WeChat identifier as its source.
    EXPECT_FALSE(Application::shared().receiveURL("otherapp://share?ret=0", std::string("com.tencent.xin")));
    EXPECT_FALSE(Application::shared().receiveURL("tencent1104563342://share?ret=0", std::string("com.tencent.mqq")))
        << "QQ's answer does not answer a WeChat share";
    EXPECT_EQ(screen->successes, 0);
    EXPECT_TRUE(SocialShareService::shared().hasPendingPost());
    // Only the scheme carrying the WeChat app id, arriving from the WeChat identifier, settles the
    // share; the two refusals before it left the post pending.
    EXPECT_TRUE(Application::shared().receiveURL("wx5566778899://share?ret=0", std::string("com.tencent.xin")));
    EXPECT_EQ(screen->successes, 1);
}
