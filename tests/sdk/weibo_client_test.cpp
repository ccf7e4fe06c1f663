/*
 * Tests WeiboClient, which refuses to send requests or take callback addresses until an app id is
 * registered, records each request it sends, and turns wb-prefixed response addresses back into
 * WeiboResponse values handed to a delegate. RecordingDelegate keeps what it receives so the tests
 * can compare it, and the request helper builds a send request with text, a webpage object, an
 * auth request and the given access token.
 */
#include <gtest/gtest.h>

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"
#include "platform/sdk/weibo_client.h"

using namespace platform;

namespace {

// Only the type of an incoming request is kept, which is all the tests compare.
struct RecordingDelegate : WeiboDelegate {
    std::vector<WeiboResponse> responses;
    std::vector<std::string> requests;
    void didReceiveWeiboRequest(const WeiboIncomingRequest& request) override { requests.push_back(request.type); }
    void didReceiveWeiboResponse(const WeiboResponse& response) override { responses.push_back(response); }
};

}  // namespace

class WeiboClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::resetMainVirtual();
        InstanceRegistry::resetAll();
    }
    WeiboClient& weibo() { return WeiboClient::shared(); }

    static WeiboSendMessageRequest request(std::string token) {
        WeiboSendMessageRequest r;
        // The text holds a '%' and a link, so the recorded request shows whether the text is kept
        // unchanged.
        r.message.text = "100% http://l.test";
        r.message.mediaObject = WeiboWebpageObject{"identifier1", "T", "D", Bytes{1, 2, 3}, "."};
        r.authRequest = {"http://account.test/statement/about", "all"};
        r.accessToken = std::move(token);
        return r;
    }
};

TEST_F(WeiboClientTest, SendIsRecordedOnlyAfterRegistration) {
    // Before registerApp, sending is refused and nothing is recorded; registering with an empty id
    // is refused too.
    EXPECT_FALSE(weibo().sendRequest(request("")));
    EXPECT_TRUE(weibo().sentRequests().empty());
    EXPECT_FALSE(weibo().registerApp(""));
    EXPECT_TRUE(weibo().registerApp("3921700954"));
    EXPECT_TRUE(weibo().sendRequest(request("tok-secret")));
    auto last = weibo().lastRequest();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->message.text, "100% http://l.test");
    EXPECT_EQ(last->message.mediaObject->thumbnailData, (Bytes{1, 2, 3}));
    EXPECT_EQ(last->authRequest.scope, "all");
    EXPECT_EQ(last->accessToken, "tok-secret");
    // The access token is kept on the recorded request but must not appear in any line of the call
    // log.
    for (const auto& line : weibo().calls().lines()) EXPECT_EQ(line.find("tok-secret"), std::string::npos);
}

TEST_F(WeiboClientTest, InstalledIsADeviceSetting) {
    EXPECT_TRUE(weibo().isWeiboAppInstalled());
    // Installed defaults to true; setting it false lasts only until resetAll.
    weibo().setWeiboAppInstalled(false);
    EXPECT_FALSE(weibo().isWeiboAppInstalled());
    InstanceRegistry::resetAll();
    EXPECT_TRUE(weibo().isWeiboAppInstalled());
}

TEST_F(WeiboClientTest, DebugModeOnlyCountsInDebugBuilds) {
    weibo().enableDebugMode(true);
#ifdef NDEBUG
    EXPECT_FALSE(weibo().debugMode());
#else
    EXPECT_TRUE(weibo().debugMode());
#endif
    weibo().enableDebugMode(false);
    EXPECT_FALSE(weibo().debugMode());
}

TEST_F(WeiboClientTest, ResponsesRoundTripThroughTheCallbackAddress) {
    weibo().registerApp("3921700954");
    // Each response is turned into an address by callbackURL and read back by handleOpenURL;
    // optional fields left empty must come back empty, and a token holding a space and '&' must
    // survive the trip.
    const WeiboResponse cases[] = {
        {WeiboResponseKind::SendMessage, kWeiboStatusSuccess, "a tok&en", "uid 1", std::nullopt},
        {WeiboResponseKind::Authorize, kWeiboStatusSuccess, "tok2", "u2", "refresh=2"},
        {WeiboResponseKind::Authorize, kWeiboStatusAuthDeny, std::nullopt, std::nullopt, std::nullopt},
        {WeiboResponseKind::Payment, kWeiboStatusUserCancel, std::nullopt, std::nullopt, std::nullopt},
        {WeiboResponseKind::AppRecommend, kWeiboStatusSentFail, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& expected : cases) {
        RecordingDelegate delegate;
        std::string url = weibo().callbackURL(expected);
        EXPECT_TRUE(url.starts_with("wb3921700954://response?")) << url;
        EXPECT_TRUE(weibo().handleOpenURL(url, delegate));
        ASSERT_EQ(delegate.responses.size(), 1u);
        const auto& got = delegate.responses[0];
        EXPECT_EQ(got.kind, expected.kind);
        EXPECT_EQ(got.statusCode, expected.statusCode);
        EXPECT_EQ(got.accessToken, expected.accessToken);
        EXPECT_EQ(got.userID, expected.userID);
        EXPECT_EQ(got.refreshToken, expected.refreshToken);
    }
    // openedURLs keeps addresses without their query, so every entry is the bare response address
    // whatever fields were carried.
    for (const auto& url : weibo().openedURLs()) EXPECT_EQ(url, "wb3921700954://response");
}

TEST_F(WeiboClientTest, ForeignAddressesAreNotTakenAndReachNobody) {
    RecordingDelegate delegate;
    // Even a well-formed response address is refused while no app is registered.
    EXPECT_FALSE(weibo().handleOpenURL("wb3921700954://response?type=send", delegate)) << "before registration";
    weibo().registerApp("3921700954");
    EXPECT_FALSE(weibo().handleOpenURL("wx0123://share?ret=0", delegate));
    // After registration, another scheme, a host other than response or request, and empty text
    // are all refused; a request address instead reaches didReceiveWeiboRequest with its type
    // value.
    EXPECT_FALSE(weibo().handleOpenURL("wb3921700954://elsewhere", delegate));
    EXPECT_FALSE(weibo().handleOpenURL("", delegate));
    EXPECT_TRUE(delegate.responses.empty());
    EXPECT_TRUE(weibo().handleOpenURL("wb3921700954://request?type=auth", delegate));
    EXPECT_EQ(delegate.requests, std::vector<std::string>{"auth"});
}
