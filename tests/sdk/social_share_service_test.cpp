/*
 * Tests SocialShareService, which records share posts to named platforms and keeps each pending
 * until it is answered, by code, by post id or by an app's callback address, and then runs that
 * post's completion once. SetUp gives the service an app key plus WeChat and QQ setups, and the
 * link of a setup becomes the link of posts to its platforms. The post helper shares a fixed text
 * and image with no presenter and collects the response codes. Failures for unknown or
 * unconfigured platforms arrive only when the main loop is drained.
 */
#include <gtest/gtest.h>

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"
#include "platform/sdk/social_share_service.h"

using namespace platform;

class SocialShareServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry reset comes first so the setters below fill a fresh service; a resetAll
        // later inside a test wipes these setups again.
        RunLoop::resetMainVirtual();
        InstanceRegistry::resetAll();
        service().setAppKey("share-key");
        service().setWechat("wx0123456789", "wechat-secret", "http://example.test/a");
        service().setQQ("100424468", "qq-key", "http://example.test/q");
    }
    SocialShareService& service() { return SocialShareService::shared(); }

    // Posts to `platform` and collects the completions' response codes.
    void post(const std::string& platform, std::vector<int>& codes) {
        service().postShare(platform, "text", "http://img.test/1.jpg", {},
                            [&codes](const ShareResponse& r) { codes.push_back(r.responseCode); });
    }
};

TEST_F(SocialShareServiceTest, RecordsPostWithTitleAndPlatformsLink) {
    service().setTitle("wxtimeline", "Moments title");
    service().setTitle("qzone", "Zone title");
    // Any shared_ptr can act as presenter; the post holds it as a weak_ptr, so lock() gives it
    // back only while the test still owns screen.
    auto screen = std::make_shared<int>(7);
    service().postShare("wxtimeline", "the text", "http://img.test/a.jpg", screen, [](const ShareResponse&) {});

    auto post = service().lastPost();
    ASSERT_TRUE(post);
    EXPECT_EQ(post->platform, "wxtimeline");
    // The title comes from setTitle for the post's own platform; the qzone title plays no part
    // here.
    EXPECT_EQ(post->title, "Moments title");
    EXPECT_EQ(post->text, "the text");
    EXPECT_EQ(post->link, "http://example.test/a");
    EXPECT_EQ(post->imageUrl, "http://img.test/a.jpg");
    EXPECT_EQ(post->presenter.lock(), screen);
    // Until it is answered, a post has no response code and the service reports it as pending.
    EXPECT_FALSE(post->responseCode);
    EXPECT_TRUE(service().hasPendingPost());
    EXPECT_EQ(service().wechatSetup()->secret, "wechat-secret");
    EXPECT_EQ(service().appKey(), "share-key");
}

TEST_F(SocialShareServiceTest, AnswerRunsCompletionOnceWithTheCode) {
    for (int code : {kShareResponseSuccess, kShareResponseCancel}) {
        std::vector<int> codes;
        post("qq", codes);
        EXPECT_TRUE(codes.empty());
        // answerLastPost runs the completion with the given code; a second answer to the same post
        // returns false and runs nothing more.
        EXPECT_TRUE(service().answerLastPost(code));
        EXPECT_EQ(codes, std::vector<int>{code});
        EXPECT_FALSE(service().answerLastPost(kShareResponseSuccess)) << "answered twice";
        EXPECT_EQ(codes.size(), 1u);
        EXPECT_EQ(service().lastPost()->responseCode, code);
        EXPECT_EQ(service().lastPost()->link, "http://example.test/q");
    }
}

TEST_F(SocialShareServiceTest, OlderPendingPostIsAnsweredByItsId) {
    std::vector<int> first, second;
    post("qq", first);
    auto firstId = service().lastPost()->id;
    post("wxsession", second);
    EXPECT_NE(service().lastPost()->id, firstId);
    // Answering the older post by its id leaves the newer one pending; an id already answered or
    // never issued is refused.
    EXPECT_TRUE(service().answerPost(firstId, kShareResponseSuccess));
    EXPECT_FALSE(service().answerPost(firstId, kShareResponseSuccess));
    EXPECT_FALSE(service().answerPost(9999, kShareResponseSuccess));
    // The recorded code is 200, the value kShareResponseSuccess compares equal to.
    EXPECT_EQ(first, std::vector<int>{200});
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(service().hasPendingPost());
}

TEST_F(SocialShareServiceTest, AnswerWithoutAnyPostIsRefused) { EXPECT_FALSE(service().answerLastPost(200)); }

TEST_F(SocialShareServiceTest, BadPlatformOrNoSetUpFailsOnMainLoop) {
    std::vector<int> codes;
    // facebook is not a known platform; its failure is queued and never delivered during postShare
    // itself.
    post("facebook", codes);
    EXPECT_TRUE(codes.empty()) << "never synchronously";
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(codes, std::vector<int>{kShareResponseFailed});

    // After resetAll, WeChat has no setup, so a wxsession post fails the same way and its post
    // gets an empty link.
    InstanceRegistry::resetAll();
    std::vector<int> later;
    post("wxsession", later);  // WeChat was never set up after the reset
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(later, std::vector<int>{kShareResponseFailed});
    EXPECT_EQ(service().lastPost()->link, "");
}

TEST_F(SocialShareServiceTest, AppCallbacksAnswerThePendingPost) {
    struct Case {
        const char* platform;
        const char* url;
        bool taken;
        std::vector<int> codes;
    };
    // Each case posts afresh, then hands an address to handleOpenURL; taken says whether the
    // service claims it and codes which answers reach the new post. Schemes match without regard
    // to case, ret=0 gives 200 and ret=-2 cancel. The other service's address, or a host other
    // than share, is taken yet answers nothing; a wb scheme or text that is no address is not
    // taken.
    const Case cases[] = {
        {"wxsession", "wx0123456789://share?ret=0", true, {200}},
        {"wxtimeline", "WX0123456789://share?ret=-2", true, {kShareResponseCancel}},
        {"qq", "tencent100424468://share?ret=0", true, {200}},
        {"qzone", "QQ05FC5B14://share?ret=0", true, {200}},
        {"qq", "wx0123456789://share?ret=0", true, {}},  // WeChat's answer does not answer a QQ post
        {"qq", "tencent100424468://other", true, {}},    // taken, carries no answer
        {"wxsession", "wb999://response?ret=0", false, {}},
        {"wxsession", "not an address", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> codes;
        post(c.platform, codes);
        EXPECT_EQ(service().handleOpenURL(c.url), c.taken) << c.url;
        EXPECT_EQ(codes, c.codes) << c.url;
    }
    // Every address is logged, taken or not, and one handed in without a source application is
    // logged without one.
    EXPECT_EQ(service().openedURLs().size(), std::size(cases));
    EXPECT_FALSE(service().openedURLs()[0].sourceApplication);
}

TEST_F(SocialShareServiceTest, SourceAppAndLastPostAddressRoundTrip) {
    std::vector<int> codes;
    post("wxsession", codes);
    // callbackURLForLastPost(true) builds the success address the pending post's app would send
    // back, here under the WeChat app id.
    std::string url = service().callbackURLForLastPost(true);
    EXPECT_EQ(url, "wx0123456789://share?ret=0");
    // The source application is logged with the address and does not change how the post is
    // answered.
    EXPECT_TRUE(service().handleOpenURL(url, "com.tencent.xin"));
    EXPECT_EQ(codes, std::vector<int>{200});
    EXPECT_EQ(service().openedURLs().back().sourceApplication, "com.tencent.xin");
    EXPECT_TRUE(service().openedURLs().back().taken);
}

TEST_F(SocialShareServiceTest, CallLogNamesCallsAndKeepsSecretsOut) {
    std::vector<int> codes;
    post("qq", codes);
    service().answerLastPost(200);
    // No log line may contain the word secret, the QQ key or the app key, though calls are still
    // logged by name, platform and code.
    for (const auto& line : service().calls().lines()) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("qq-key"), std::string::npos) << line;
        EXPECT_EQ(line.find("share-key"), std::string::npos) << line;
    }
    EXPECT_TRUE(service().calls().contains("setAppKey"));
    // One postShare line and one answer line for qq show the post was logged once and answered
    // once with 200.
    EXPECT_EQ(service().calls().count("postShare qq"), 1);
    EXPECT_EQ(service().calls().count("answer qq 200"), 1);
}

TEST_F(SocialShareServiceTest, ResetForgetsEverything) {
    std::vector<int> codes;
    post("qq", codes);
    // resetAll drops the pending post, the setups, the app key and the call log alike.
    InstanceRegistry::resetAll();
    EXPECT_FALSE(service().lastPost());
    EXPECT_FALSE(service().wechatSetup());
    EXPECT_EQ(service().appKey(), "");
    EXPECT_TRUE(service().calls().empty());
}
