/*
 * Drives the launched application through its platform callbacks: push registration and device
 * tokens, remote notification payloads, Weibo responses and incoming URLs. Each test starts from a
 * fresh launch, feeds in one callback, and checks the state it leaves behind. That state lives in
 * the shared push service, the global device and login records, or the delegate's Weibo fields.
 * The URL tests show how callbacks are routed. A sharing callback goes to the sharing service. A
 * Weibo callback reaches the delegate only through the entry that names the source application,
 * and nothing else is accepted.
 */
#include <gtest/gtest.h>

#include "launch_fixture.h"
#include "platform/sdk/device_token.h"
#include "platform/sdk/push_service.h"
#include "platform/sdk/remote_notifications.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/weibo_client.h"

namespace pelvar {
namespace {

using platform::ApplicationState;
using platform::Value;

class AppCallbacksTest : public testing::LaunchTest {
protected:
    // Launching in SetUp means every test here already sees the push service started and the
    // device identifier stored.
    void SetUp() override {
        LaunchTest::SetUp();
        launch();
    }
    // A fixed 32-byte token whose byte i is i * 7 + 1, so the bytes run 1, 8, 15 up to 218; as hex
    // text it is 64 characters, which the logged-out token test checks.
    static platform::Bytes token() {
        platform::Bytes bytes(32);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
        return bytes;
    }
};

// The access id and key are the ones the launch passes from the test's settings; registration for
// remote notifications is already done by the launch itself.
TEST_F(AppCallbacksTest, PushServiceStartsAndDeviceRegistersForPush) {
    auto& push = platform::PushService::shared();
    EXPECT_TRUE(push.isStarted());
    EXPECT_EQ(push.accessId(), 2200000000u);
    EXPECT_EQ(push.accessKey(), "IPUSHKEYTEST");
    EXPECT_TRUE(platform::RemoteNotificationRegistration::shared().isRegistered());
}

// With no login id set, the push account falls back to the device uuid, and the token is kept both
// as raw bytes and as its hex text.
TEST_F(AppCallbacksTest, LoggedOutDeviceTokenUsesTheDeviceIdentifier) {
    ASSERT_TRUE(platform::RemoteNotificationRegistration::shared().deliverDeviceToken(token()));
    auto& global = GlobalInfo::getInstance();
    auto& push = platform::PushService::shared();
    EXPECT_EQ(push.account(), global.deviceInfoModel()->uuid.textOr());
    EXPECT_EQ(push.registeredToken(), token());
    EXPECT_EQ(global.deviceInfoModel()->driversTokenData, Value(token()));
    EXPECT_EQ(global.deviceInfoModel()->driversToken.textOr(), platform::hexOfBytes(token()));
    EXPECT_EQ(global.deviceInfoModel()->driversToken.textOr().size(), 64u);
}

// With the login id set to 42 before the token arrives, the account becomes alias/uid followed by
// that id; this time the token comes in through the application entry rather than the registration
// service.
TEST_F(AppCallbacksTest, DeviceTokenAfterALoginUsesTheAccountAlias) {
    GlobalInfo::getInstance().loginInformationModel()->id = "42";
    application().receiveDeviceToken(token());
    EXPECT_EQ(platform::PushService::shared().account(), "alias/uid42");
}

// The payload gains isPush = YES only in the Inactive state; Active and Background return it
// unchanged, and so does any Inactive value that is not a dictionary.
TEST_F(AppCallbacksTest, PushPayloadIsMarkedOnlyWhenTheUserOpenedIt) {
    const Value payload = platform::Dictionary{{"type", 3}, {"aps", platform::Dictionary{{"alert", "新消息"}}}};
    const Value marked = AppDelegate::routedPushPayload(payload, ApplicationState::Inactive);
    EXPECT_EQ(marked["isPush"], Value("YES"));
    EXPECT_EQ(marked["type"], Value(3));
    EXPECT_EQ(AppDelegate::routedPushPayload(payload, ApplicationState::Active), payload);
    EXPECT_EQ(AppDelegate::routedPushPayload(payload, ApplicationState::Background), payload);
    // Payloads of any other shape pass through untouched.
    for (const Value& odd : {Value(), Value("type=3"), Value(platform::List{Value(3)}), Value(7)}) {
        EXPECT_EQ(AppDelegate::routedPushPayload(odd, ApplicationState::Inactive), odd);
    }
}

// The optional is checked right after the call, so the handler must run before
// receiveRemoteNotification returns; it must report NewData for a dictionary, an empty value and a
// plain string alike.
TEST_F(AppCallbacksTest, RemoteNotificationCompletesWithNewData) {
    for (const Value& payload : {Value(platform::Dictionary{{"type", "2"}}), Value(), Value("garbage")}) {
        std::optional<platform::BackgroundFetchResult> result;
        application().receiveRemoteNotification(payload, [&](platform::BackgroundFetchResult r) { result = r; });
        EXPECT_EQ(result, platform::BackgroundFetchResult::NewData);
    }
}

// Traces the delegate's three Weibo fields through a run of responses. Authorize replaces all
// three, so a missing user or refresh token becomes empty. SendMessage takes the user and the
// access token only when they are present and never touches the refresh token. Payment,
// AppRecommend and Other change nothing.
TEST_F(AppCallbacksTest, WeiboResponsesKeepTheirTokens) {
    using Kind = platform::WeiboResponseKind;
    // Builds a response from optional fields so each step can leave some of them absent.
    auto response = [](Kind kind, std::optional<std::string> token, std::optional<std::string> user,
                       std::optional<std::string> refresh) {
        platform::WeiboResponse r;
        r.kind = kind;
        r.accessToken = std::move(token);
        r.userID = std::move(user);
        r.refreshToken = std::move(refresh);
        return r;
    };
    app->didReceiveWeiboResponse(response(Kind::Authorize, "t1", "u1", "r1"));
    EXPECT_EQ(app->wbtoken, "t1");
    EXPECT_EQ(app->wbCurrentUserID, "u1");
    EXPECT_EQ(app->wbRefreshToken, "r1");

    // A share response without a token keeps the old one.
    app->didReceiveWeiboResponse(response(Kind::SendMessage, std::nullopt, "u2", std::nullopt));
    EXPECT_EQ(app->wbtoken, "t1");
    EXPECT_EQ(app->wbCurrentUserID, "u2");
    EXPECT_EQ(app->wbRefreshToken, "r1");

    app->didReceiveWeiboResponse(response(Kind::SendMessage, "t3", std::nullopt, "ignored"));
    EXPECT_EQ(app->wbtoken, "t3");
    EXPECT_EQ(app->wbRefreshToken, "r1");

    // Other responses change nothing.
    for (auto kind : {Kind::Payment, Kind::AppRecommend, Kind::Other}) {
        app->didReceiveWeiboResponse(response(kind, "x", "y", "z"));
    }
    EXPECT_EQ(app->wbtoken, "t3");
    EXPECT_EQ(app->wbCurrentUserID, "u2");

    // An authorisation without a refresh token clears the kept one.
    app->didReceiveWeiboResponse(response(Kind::Authorize, "t4", std::nullopt, std::nullopt));
    EXPECT_EQ(app->wbtoken, "t4");
    EXPECT_EQ(app->wbCurrentUserID, "");
    EXPECT_EQ(app->wbRefreshToken, "");
}

// The client builds the URL for an Authorize response; given with the Weibo app as source, it
// reaches the delegate and sets the token and user.
TEST_F(AppCallbacksTest, WeiboCallbackUrlReachesTheDelegate) {
    platform::WeiboResponse r;
    r.kind = platform::WeiboResponseKind::Authorize;
    r.accessToken = "token-from-weibo";
    r.userID = "5001";
    const auto url = platform::WeiboClient::shared().callbackURL(r);
    ASSERT_FALSE(url.empty());
    EXPECT_TRUE(application().receiveURL(url, std::string("com.sina.weibo")));
    EXPECT_EQ(app->wbtoken, "token-from-weibo");
    EXPECT_EQ(app->wbCurrentUserID, "5001");
    // Through the older entry only the sharing service is asked.
    app->wbtoken.clear();
    // The same URL through the entry without a source application is refused, and the cleared
    // token stays empty.
    EXPECT_FALSE(application().receiveURL(url));
    EXPECT_EQ(app->wbtoken, "");
}

// WeChat is configured and a share is posted, then that post's callback URL is fed back with the
// WeChat app as source; settle lets the share's callback run, and it reports success.
TEST_F(AppCallbacksTest, SharingCallbackUrlIsTakenFirst) {
    auto& share = platform::SocialShareService::shared();
    share.setWechat("wxtestappid", "secret", "http://127.0.0.1:9/card");
    std::optional<int> answer;
    share.postShare(platform::kSharePlatformWechatSession, "text", "", {},
                    [&](const platform::ShareResponse& r) { answer = r.responseCode; });
    const auto url = share.callbackURLForLastPost(true);
    ASSERT_FALSE(url.empty());
    EXPECT_TRUE(application().receiveURL(url, std::string("com.tencent.xin")));
    settle();
    EXPECT_EQ(answer, platform::kShareResponseSuccess);
}

// The same callback from an unrelated source application is refused: the share callback never runs
// and the post stays pending.
TEST_F(AppCallbacksTest, OnlyTheSharingAppsMayAnswerAShare) {
    auto& share = platform::SocialShareService::shared();
    share.setWechat("wxtestappid", "secret", "http://127.0.0.1:9/card");
    std::optional<int> answer;
    share.postShare(platform::kSharePlatformWechatSession, "text", "", {},
                    [&](const platform::ShareResponse& r) { answer = r.responseCode; });
    const auto url = share.callbackURLForLastPost(true);
    EXPECT_FALSE(application().receiveURL(url, std::string("com.example.forger")));
    settle();
    EXPECT_FALSE(answer);
    EXPECT_TRUE(share.hasPendingPost());
}

// None of these URLs is accepted through either entry, not even one with the Weibo scheme, and no
// Weibo token gets set.
TEST_F(AppCallbacksTest, UrlsNobodyTakesAreRefused) {
    for (const char* url : {"pelvar://nothing", "", "not a url at all", "wb://response?x=1", "http://example.com/"}) {
        EXPECT_FALSE(application().receiveURL(url, std::string("com.example.other"))) << url;
        EXPECT_FALSE(application().receiveURL(url)) << url;
    }
    EXPECT_EQ(app->wbtoken, "");
}

}  // namespace
}  // namespace pelvar
