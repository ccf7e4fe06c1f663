/*
 * Checks the network image fetcher that `installNetworkImageFetcher` plugs into the shared image
 * loader, using a loopback HTTP server. SetUp encodes a 4×3 bitmap as JPEG and serves the same
 * bytes on two routes: one answers normally, the other with status 404. `load()` starts a load
 * through `ImageLoader::shared()`, settles the main run loop so the callback runs, and returns
 * whatever image it got. The tests expect a decoded image only from a successful HTTP reply; an
 * error status, a refused connection, another scheme or a string that is no address all give
 * nothing.
 */
#include <gtest/gtest.h>

#include "platform/kit/image_codec.h"
#include "platform/kit/image_loader.h"
#include "platform/kit/network_image_fetcher.h"
#include "web_fixture.h"

namespace webtest {
namespace {

class NetworkImageFetcherTest : public WebTest {
protected:
    void SetUp() override {
        WebTest::SetUp();
        // Four bytes per pixel: 4 × 3 × 4 = 48 bytes, all set to 200.
        platform::Bitmap bitmap{4, 3, std::vector<std::uint8_t>(4 * 3 * 4, 200)};
        auto jpeg = platform::codec::encodeJpeg(bitmap, 0.9);
        // If encoding fails, SetUp returns here, so neither the routes, the server nor the fetcher
        // are set up.
        ASSERT_TRUE(jpeg);
        const std::string body(jpeg->begin(), jpeg->end());
        // The body is captured by value, so the handler still owns its bytes when the server calls
        // it after SetUp has returned.
        server.routes().Get("/pic.jpg", [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "image/jpeg");
        });
        server.routes().Get("/missing.jpg", [body](const httplib::Request&, httplib::Response& res) {
            // The reply carries a valid JPEG, so a passing test shows the fetcher goes by the
            // status and not by whether the bytes decode.
            res.status = 404;
            res.set_content(body, "image/jpeg");  // a picture, but in an error reply
        });
        server.start();
        platform::installNetworkImageFetcher();
    }
    void TearDown() override {
        settle();
        // Pooled keep-alive connections are closed before the server stops.
        platform::HttpClient::shared().closeIdleConnections();
        server.stop();
        WebTest::TearDown();
    }
    // The callback writes to locals of this call, so the settle below has to run it before the
    // function returns. `done` shows whether it ran at all, and the URL is reported when it did
    // not.
    std::optional<platform::Image> load(const std::string& url) {
        std::optional<platform::Image> result;
        bool done = false;
        platform::ImageLoader::shared().load(url, [&](std::optional<platform::Image> image) {
            result = std::move(image);
            done = true;
        });
        settle();
        EXPECT_TRUE(done) << url;
        return result;
    }

    nettest::LoopbackServer server;
};

TEST_F(NetworkImageFetcherTest, LoadsPicturesByHttpAddress) {
    auto image = load(server.url("/pic.jpg"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (platform::Size{4, 3}));
    // The loader's record holds exactly the one address requested.
    EXPECT_EQ(platform::ImageLoader::shared().fetched(), std::vector<std::string>{server.url("/pic.jpg")});
}

TEST_F(NetworkImageFetcherTest, NothingOnErrorFailureOrOtherScheme) {
    EXPECT_FALSE(load(server.url("/missing.jpg")));
    EXPECT_FALSE(load(nettest::closedPortUrl("/pic.jpg")));
    EXPECT_FALSE(load("ftp://127.0.0.1/pic.jpg"));
    EXPECT_FALSE(load("no address"));
}

}  // namespace
}  // namespace webtest
