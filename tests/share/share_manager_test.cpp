/*
 * Drives ShareManager::shareForThis by platform name and checks what reaches SocialShareService
 * and WeiboClient, and how answers to posts reach the share delegate. The four service platform
 * names each map to a service platform key, set up the WeChat or QQ library with keys from the
 * share settings, and post the title, content, link and image address. The Weibo name goes to
 * WeiboClient instead, and any other name posts nothing. The manager keeps only the delegate of
 * its latest call, as a weak reference; a 200 answer reaches that delegate and logs a success
 * line, while the cancel and failed codes do neither. The last test checks ShareCallbackGate's
 * list of accepted sending apps, which it reads from the current Settings.
 */
#include <gtest/gtest.h>

#include "core/share/share_callback_gate.h"
#include "share_test_support.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/weibo_client.h"
#include "tests/support/log_capture.h"

using namespace pelvar;
using namespace pelvar::testing;
using platform::SocialShareService;
using platform::WeiboClient;

class ShareManagerTest : public ShareTest {
protected:
    ShareManager& manager() { return ShareManager::getInstance(); }
    SocialShareService& service() { return SocialShareService::shared(); }
};

TEST_F(ShareManagerTest, EachServicePlatformIsSetUpTitledAndPosted) {
    struct Case {
        const char* name;
        const char* serviceName;
        bool wechat;
    };
    const Case cases[] = {{"微信朋友", "wxsession", true},
                          {"微信朋友圈", "wxtimeline", true},
                          {"QQ好友", "qq", false},
                          {"QQ空间", "qzone", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A restarted device with the libraries registered again, so each case's setup is checked
        // from scratch and cannot be left over from an earlier case.
        freshProcess();
        manager().shareForThis(c.name, parameters(), nullptr);
        auto post = service().lastPost();
        ASSERT_TRUE(post);
        EXPECT_EQ(post->platform, c.serviceName);
        EXPECT_EQ(post->title, "标题");
        // The content is copied character for character, so the percent sign must not be read as a
        // format directive.
        EXPECT_EQ(post->text, "内容 100%");
        EXPECT_EQ(post->link, "http://content.test/a/1");
        EXPECT_EQ(post->imageUrl, "http://content.test/img/1.jpg");
        // The WeChat platforms must produce the WeChat setup and the QQ platforms the QQ setup,
        // each with its own app id and secret.
        const auto& setup = c.wechat ? service().wechatSetup() : service().qqSetup();
        ASSERT_TRUE(setup);
        EXPECT_EQ(setup->appId, c.wechat ? "wx5566778899" : "1104563342");
        EXPECT_EQ(setup->secret, c.wechat ? "wechat-secret-value" : "qq-key-value");
        // Service platforms never send anything through the Weibo client.
        EXPECT_TRUE(WeiboClient::shared().sentRequests().empty());
    }
}

TEST_F(ShareManagerTest, OnlyConfirmedShareTellsTheDelegate) {
    struct Case {
        int code;
        int told;
    };
    for (auto c : {Case{200, 1}, Case{platform::kShareResponseCancel, 0}, Case{platform::kShareResponseFailed, 0}}) {
        auto screen = std::make_shared<RecordingShareDelegate>();
        manager().shareForThis("QQ好友", parameters(), nullptr, screen);
        std::string console;
        {
            // Collects log lines at info level only while this block is in scope, so the captured
            // text covers just the answer.
            test_support::LogCapture log(platform::log::Level::info);
            ASSERT_TRUE(service().answerLastPost(c.code));
            for (const auto& line : log.lines()) console += line.message + "\n";
        }
        EXPECT_EQ(screen->successes, c.told) << c.code;
        // The success line appears exactly when the delegate is told, and for no other code.
        EXPECT_EQ(console.find("分享成功！") != std::string::npos, c.told == 1) << console;
    }
}

TEST_F(ShareManagerTest, TheNewestDelegateHearsOfAnyConfirmation) {
    auto first = std::make_shared<RecordingShareDelegate>();
    auto second = std::make_shared<RecordingShareDelegate>();
    manager().shareForThis("微信朋友", parameters(), nullptr, first);
    auto firstPost = service().lastPost()->id;
    manager().shareForThis("QQ空间", parameters(), nullptr, second);
    // An answer to the first post still goes to the delegate of the latest call, because each
    // shareForThis replaces the one delegate the manager holds.
    service().answerPost(firstPost, 200);
    service().answerLastPost(200);
    EXPECT_EQ(first->successes, 0);
    EXPECT_EQ(second->successes, 2);
}

TEST_F(ShareManagerTest, AScreenThatIsGoneIsNeverTold) {
    auto screen = std::make_shared<RecordingShareDelegate>();
    manager().shareForThis("微信朋友圈", parameters(), nullptr, screen);
    screen.reset();
    EXPECT_TRUE(service().answerLastPost(200));  // nothing to tell, nothing breaks
    // The manager holds the screen weakly: once the test drops its pointer the reference expires,
    // and the answer above has nobody to tell.
    EXPECT_TRUE(manager().delegate().expired());
}

TEST_F(ShareManagerTest, UnknownNamesShareNothingButReplaceDelegate) {
    auto screen = std::make_shared<RecordingShareDelegate>();
    // Names must match exactly: empty, partial, English, and a valid name with a trailing space
    // are all unknown, yet each call still replaces the delegate.
    for (const char* name : {"", "微信", "weibo", "Facebook", "QQ好友 "}) {
        manager().shareForThis(name, parameters(), nullptr, screen);
        EXPECT_FALSE(service().lastPost()) << name;
        EXPECT_TRUE(WeiboClient::shared().sentRequests().empty()) << name;
        EXPECT_EQ(manager().delegate().lock(), screen);
    }
}

TEST_F(ShareManagerTest, MissingOrOddValuesBecomeEmptyTexts) {
    platform::Dictionary odd{{"title", platform::Value(12)}, {"content", platform::Value()},
                             {"link", platform::List{}}};
    manager().shareForThis("QQ好友", odd, nullptr);
    auto post = service().lastPost();
    ASSERT_TRUE(post);
    // A number is turned into its text; a null value, a list and a missing key all become empty
    // text.
    EXPECT_EQ(post->title, "12");
    EXPECT_EQ(post->text, "");
    EXPECT_EQ(post->link, "");
    EXPECT_EQ(post->imageUrl, "");
    // An empty dictionary sent to Weibo still produces a request, with empty message text.
    manager().shareForThis("微博", {}, nullptr);
    auto request = WeiboClient::shared().lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->message.text, "");
}

TEST(ShareCallbackGateTest, OnlySharingAppsInTheSettingsAreHeard) {
    Settings settings = shareTestSettings();
    Settings::setCurrent(settings);
    // Without the sharing_app_identifiers key the gate falls back to a built-in list that includes
    // the WeChat and Weibo identifiers.
    EXPECT_TRUE(ShareCallbackGate::accepts("com.tencent.xin")) << "defaults without the key";
    EXPECT_TRUE(ShareCallbackGate::accepts("com.sina.weibo"));
    EXPECT_FALSE(ShareCallbackGate::accepts("com.example.evil"));
    EXPECT_FALSE(ShareCallbackGate::accepts(""));

    settings.values["sharing_app_identifiers"] = platform::List{"com.tencent.mqq", "com.example.partner"};
    Settings::setCurrent(settings);
    EXPECT_TRUE(ShareCallbackGate::accepts("com.example.partner"));
    EXPECT_TRUE(ShareCallbackGate::accepts("com.tencent.mqq"));
    // A configured list replaces the defaults entirely, so the WeChat identifier is refused now,
    // and matching is case-sensitive.
    EXPECT_FALSE(ShareCallbackGate::accepts("com.tencent.xin"));
    EXPECT_FALSE(ShareCallbackGate::accepts("COM.TENCENT.MQQ"));

    // An empty list accepts no app at all rather than falling back to the defaults.
    settings.values["sharing_app_identifiers"] = platform::List{};
    Settings::setCurrent(settings);
    EXPECT_FALSE(ShareCallbackGate::accepts("com.tencent.mqq"));
}
