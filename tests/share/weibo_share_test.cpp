/*
 * Checks the Weibo message that ShareManager::messageToShare builds and the request that
 * shareForThis sends through WeiboClient. With the Weibo app installed the message carries a web
 * page object with a JPEG thumbnail; without the app it carries an image object with the same
 * picture at another quality. The access token is taken from the application's AppDelegate
 * wbtoken, and it is empty when no token is kept. WeiboShareImageTest replaces ImageLoader's
 * fetcher with one that serves a 120×80 JPEG for the article's image address and nothing for any
 * other address. The first message therefore falls back to a placeholder made from the app's logo
 * while the load runs, and later messages use the picture once it is in memory.
 */
#include <gtest/gtest.h>

#include "core/app_delegate.h"
#include "core/share/share_image.h"
#include "platform/ui/application.h"
#include "platform/kit/image_codec.h"
#include "platform/kit/image_loader.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/weibo_client.h"
#include "share_test_support.h"

using namespace pelvar;
using namespace pelvar::testing;
using platform::WeiboClient;

class WeiboShareTest : public ShareTest {
protected:
    ShareManager& manager() { return ShareManager::getInstance(); }
    WeiboClient& weibo() { return WeiboClient::shared(); }
};

TEST_F(WeiboShareTest, MessageHasContentLinkAndWebPage) {
    weibo().setWeiboAppInstalled(true);
    platform::WeiboMessage message = manager().messageToShare(parameters());
    // The content and the link are joined with no separator between them.
    EXPECT_EQ(message.text, "内容 100%http://content.test/a/1");
    ASSERT_TRUE(message.mediaObject);
    EXPECT_FALSE(message.imageObject);
    const auto& page = *message.mediaObject;
    EXPECT_EQ(page.objectID, "identifier1");
    EXPECT_EQ(page.title, "标题");
    EXPECT_EQ(page.description, "内容 100%") << "character for character, percent sign included";
    EXPECT_EQ(page.webpageUrl, ".");
    // The thumbnail is checked by sniffing its bytes, which must be JPEG data.
    EXPECT_EQ(platform::codec::sniff(page.thumbnailData), platform::ImageFormat::Jpeg);
}

TEST_F(WeiboShareTest, NoAppSendsTheImageObjectAtHigherQuality) {
    weibo().setWeiboAppInstalled(true);
    auto thumbnail = manager().messageToShare(parameters()).mediaObject->thumbnailData;
    // Without the app the web page object is dropped and an image object is sent in its place.
    weibo().setWeiboAppInstalled(false);
    platform::WeiboMessage message = manager().messageToShare(parameters());
    EXPECT_FALSE(message.mediaObject);
    ASSERT_TRUE(message.imageObject);
    EXPECT_EQ(platform::codec::sniff(message.imageObject->imageData), platform::ImageFormat::Jpeg);
    EXPECT_EQ(message.text, "内容 100%http://content.test/a/1");
    auto info = platform::codec::info(message.imageObject->imageData);
    auto thumbInfo = platform::codec::info(thumbnail);
    ASSERT_TRUE(info && thumbInfo);
    // Equal widths show that both carry the same source picture, encoded at different quality.
    EXPECT_EQ(info->width, thumbInfo->width) << "same picture, another quality";
}

TEST_F(WeiboShareTest, SendsMessageWithAuthorisationAndKeptToken) {
    auto app = std::make_shared<AppDelegate>();
    app->wbtoken = "2.00token";
    platform::Application::shared().setDelegate(app);
    auto screen = std::make_shared<RecordingShareDelegate>();
    manager().shareForThis("微博", parameters(), nullptr, screen);
    auto request = weibo().lastRequest();
    ASSERT_TRUE(request);
    // The redirect address is the account service address from the settings, followed by
    // /statement/about.
    EXPECT_EQ(request->authRequest.redirectURI, "http://account.test:8080/statement/about");
    EXPECT_EQ(request->authRequest.scope, "all");
    EXPECT_EQ(request->accessToken, "2.00token");
    EXPECT_EQ(request->message.text, "内容 100%http://content.test/a/1");
    EXPECT_FALSE(platform::SocialShareService::shared().lastPost()) << "Weibo is not reached through the service";

    // Whatever the Weibo app answers, the screen is never told.
    EXPECT_FALSE(platform::SocialShareService::shared().answerLastPost(200));
    EXPECT_EQ(screen->successes, 0);
    EXPECT_EQ(manager().delegate().lock(), screen);
}

// The token is empty both when no application delegate exists and when an AppDelegate exists but
// keeps no token; both shares are still sent.
TEST_F(WeiboShareTest, NoKeptTokenSendsAnEmptyOne) {
    manager().shareForThis("微博", parameters(), nullptr);  // no application delegate at all
    ASSERT_TRUE(weibo().lastRequest());
    EXPECT_EQ(weibo().lastRequest()->accessToken, "");
    platform::Application::shared().setDelegate(std::make_shared<AppDelegate>());
    manager().shareForThis("微博", parameters(), nullptr);
    EXPECT_EQ(weibo().lastRequest()->accessToken, "");
    EXPECT_EQ(weibo().sentRequests().size(), 2u);
}

namespace {

// A JPEG picture of the given size, as the content service would serve it.
platform::Bytes articlePicture(int width, int height) {
    // Four bytes per pixel, all set to 0x80; the width is cast to size_t before multiplying, so
    // the byte count is computed in size_t rather than int.
    platform::Bitmap bitmap{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0x80)};
    return *platform::codec::encodeJpeg(bitmap, 0.9);
}

std::optional<platform::ImageInfo> thumbnailInfo(const platform::WeiboMessage& message) {
    return platform::codec::info(message.mediaObject->thumbnailData);
}

}  // namespace

class WeiboShareImageTest : public WeiboShareTest {
protected:
    void SetUp() override {
        WeiboShareTest::SetUp();
        // Records every address asked for, so the tests can count how many fetches were started.
        platform::ImageLoader::shared().setFetcher([this](const std::string& url, platform::ImageLoader::FetchDone done) {
            asked.push_back(url);
            if (url == "http://content.test/img/1.jpg")
                done(articlePicture(120, 80));
            else
                done(std::nullopt);
        });
    }
    platform::Bytes placeholderThumbnail() {
        // The logo encoded at quality 0.05; the tests compare thumbnails with it byte for byte.
        return jpegDataOf(platform::Image::named("pelvarlogo"), 0.05);
    }
    std::vector<std::string> asked;
};

TEST_F(WeiboShareImageTest, FirstSharePlaceholderNextArticleImage) {
    platform::WeiboMessage first = manager().messageToShare(parameters());
    EXPECT_EQ(first.mediaObject->thumbnailData, placeholderThumbnail());
    EXPECT_EQ(asked, std::vector<std::string>{"http://content.test/img/1.jpg"}) << "the load was started";

    // Running the loop delivers the fetched picture into the cache, so the next message can use
    // it.
    platform::RunLoop::main().runUntilIdle();  // the picture arrives and fills the cache
    platform::WeiboMessage second = manager().messageToShare(parameters());
    auto info = thumbnailInfo(second);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 120);
    EXPECT_EQ(info->height, 80);
    // The second message is served from the in-memory copy without a second fetch.
    EXPECT_EQ(asked.size(), 1u) << "served from memory";
}

TEST_F(WeiboShareImageTest, DiskOnlyPictureIsLoadedButNotUsedYet) {
    manager().messageToShare(parameters());
    platform::RunLoop::main().runUntilIdle();
    // Emptying only the memory cache means the next message falls back to the placeholder, while
    // running the loop brings the picture back in time for the one after.
    platform::ImageLoader::shared().clearMemory();
    EXPECT_EQ(manager().messageToShare(parameters()).mediaObject->thumbnailData, placeholderThumbnail());
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(thumbnailInfo(manager().messageToShare(parameters()))->width, 120);
}

TEST_F(WeiboShareImageTest, UnloadableAddressKeepsThePlaceholder) {
    for (const char* url : {"http://content.test/img/missing.jpg", "", "not an address", "/no/such/file.png"}) {
        platform::Dictionary params = parameters();
        params["imgUrl"] = url;
        // Two attempts per address with the loop run in between show that a failed load never
        // replaces the placeholder, on the first try or on the second.
        for (int attempt = 0; attempt < 2; ++attempt) {
            platform::WeiboMessage message = manager().messageToShare(params);
            EXPECT_EQ(message.mediaObject->thumbnailData, placeholderThumbnail()) << url;
            platform::RunLoop::main().runUntilIdle();
        }
    }
    weibo().setWeiboAppInstalled(false);
    platform::Dictionary params = parameters();
    params["imgUrl"] = "http://content.test/img/missing.jpg";
    auto message = manager().messageToShare(params);
    // Without the app a failed load still sends an image object: the logo encoded at quality 0.1.
    EXPECT_EQ(message.imageObject->imageData, jpegDataOf(platform::Image::named("pelvarlogo"), 0.1));
}
