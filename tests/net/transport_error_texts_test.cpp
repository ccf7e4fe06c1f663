// Transport failures described as a phone set to Chinese describes them: one
// text per class of libcurl's result codes, the general text for the rest,
// and libcurl's own words kept for the log.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include "platform/base/instance_registry.h"
#include "platform/net/curl_errors.h"
#include "platform/net/curl_library.h"
#include "platform/net/http_client.h"
#include "platform/runloop/run_loop.h"
#include "tests/net/loopback_server.h"
#include "tests/support/log_capture.h"

using namespace platform;

namespace {

// The text given to any failure that has no class of its own.
constexpr const char* kGeneral = "未能完成该操作。";

// Each libcurl code maps to its class and that class's text, while the library's words and the URL
// pass through unchanged.
TEST(TransportErrorTexts, EachCurlFailureClassHasItsText) {
    const struct {
        CURLcode code;
        HttpError::Kind kind;
        const char* description;
    } cases[] = {
        {CURLE_COULDNT_RESOLVE_HOST, HttpError::Kind::CannotFindHost, "未能找到使用指定主机名的服务器。"},
        {CURLE_COULDNT_RESOLVE_PROXY, HttpError::Kind::CannotFindHost, "未能找到使用指定主机名的服务器。"},
        {CURLE_COULDNT_CONNECT, HttpError::Kind::CannotConnect, "未能连接到服务器。"},
        {CURLE_OPERATION_TIMEDOUT, HttpError::Kind::TimedOut, "请求超时。"},
        {CURLE_PEER_FAILED_VERIFICATION, HttpError::Kind::SecureConnectionFailed,
         "发生了 SSL 错误，无法建立与该服务器的安全连接。"},
        {CURLE_SSL_CONNECT_ERROR, HttpError::Kind::SecureConnectionFailed, "发生了 SSL 错误，无法建立与该服务器的安全连接。"},
        {CURLE_SSL_CACERT_BADFILE, HttpError::Kind::SecureConnectionFailed,
         "发生了 SSL 错误，无法建立与该服务器的安全连接。"},
        {CURLE_RECV_ERROR, HttpError::Kind::ConnectionLost, "网络连接已中断。"},
        {CURLE_SEND_ERROR, HttpError::Kind::ConnectionLost, "网络连接已中断。"},
        {CURLE_GOT_NOTHING, HttpError::Kind::ConnectionLost, "网络连接已中断。"},
        {CURLE_PARTIAL_FILE, HttpError::Kind::ConnectionLost, "网络连接已中断。"},
        {CURLE_ABORTED_BY_CALLBACK, HttpError::Kind::Cancelled, "已取消"},
        {CURLE_TOO_MANY_REDIRECTS, HttpError::Kind::TooManyRedirects, "重定向过多"},
        {CURLE_URL_MALFORMAT, HttpError::Kind::Other, kGeneral},
        {CURLE_UNSUPPORTED_PROTOCOL, HttpError::Kind::Other, kGeneral},
        {CURLE_WRITE_ERROR, HttpError::Kind::Other, kGeneral},
        {CURLE_OUT_OF_MEMORY, HttpError::Kind::Other, kGeneral},
    };
    for (const auto& c : cases) {
        // The trace names each code in libcurl's own words, so a failing case can be identified.
        SCOPED_TRACE(curl::library().easy_strerror(c.code));
        const HttpError error = curlTransferError(c.code, "http://127.0.0.1:1/x", "libcurl's words", false);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.description, c.description);
        EXPECT_EQ(error.detail, "libcurl's words");
        EXPECT_EQ(error.url, "http://127.0.0.1:1/x");
    }
    // Without words of its own the transfer's code speaks for it; a reply too large is the general case.
    EXPECT_EQ(curlTransferError(CURLE_PARTIAL_FILE, "u", "", false).detail, curl::library().easy_strerror(CURLE_PARTIAL_FILE));
    // The final true marks a reply cut off for its size. The class text stays general, and the
    // detail names the size instead of libcurl's words.
    const HttpError tooLarge = curlTransferError(CURLE_WRITE_ERROR, "u", "Failure writing output", true);
    EXPECT_EQ(tooLarge.description, kGeneral);
    EXPECT_EQ(tooLarge.detail, "The reply is too large");
}

// Failures that happen after a reply arrived all share the general text; being offline is checked
// here as the one class with its own text.
TEST(TransportErrorTexts, FailuresAfterAReplyHaveTheGeneralText) {
    using Kind = HttpError::Kind;
    for (Kind kind : {Kind::RedirectElsewhere, Kind::BadStatus, Kind::UnacceptableContentType, Kind::MalformedBody,
                      Kind::Other}) {
        EXPECT_EQ(chineseDescriptionOf(kind), kGeneral);
    }
    EXPECT_EQ(chineseDescriptionOf(Kind::NotConnectedToInternet), "似乎已断开与互联网的连接。");
}

class TransportErrorLogTest : public ::testing::Test {
protected:
    // A virtual main run loop and fresh instances, so HttpClient::shared() starts each test anew.
    void SetUp() override {
        RunLoop::resetMainVirtual();
        InstanceRegistry::resetAll();
    }
    // The shared client outlives the test, so its offline flag is turned back off.
    void TearDown() override { HttpClient::shared().setNetworkDown(false); }

    // Sends through the shared client and runs the loop until it settles; if the callback never
    // runs, an empty HttpResult is returned.
    HttpResult exchange(HttpRequest request) {
        std::optional<HttpResult> out;
        HttpClient::shared().send(std::move(request), [&](HttpResult r) { out = std::move(r); });
        RunLoop::main().settle(20);
        return out.value_or(HttpResult{});
    }
};

TEST_F(TransportErrorLogTest, LibraryWordsAreLoggedOnce) {
    pelvar::test_support::LogCapture log(log::Level::info);
    // A closed port refuses the connection, which gives the cannot-connect class with libcurl's
    // detail.
    auto refused = exchange(HttpRequest::get(nettest::closedPortUrl("/x?password=secret")));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->description, "未能连接到服务器。");
    ASSERT_FALSE(refused.error->detail.empty());
    // With the network marked down, the next request fails as offline.
    HttpClient::shared().setNetworkDown(true);
    auto offline = exchange(HttpRequest::get(nettest::closedPortUrl("/y")));
    ASSERT_TRUE(offline.error);
    EXPECT_EQ(offline.error->kind, HttpError::Kind::NotConnectedToInternet);
    EXPECT_EQ(offline.error->description, "似乎已断开与互联网的连接。");

    // Only lines from the network area are counted. There must be one per failure, so each failure
    // is logged exactly once.
    std::vector<std::string> network;
    for (const auto& line : log.lines()) {
        if (line.area == "network") network.push_back(line.message);
    }
    ASSERT_EQ(network.size(), 2u);
    // The first line carries libcurl's words but neither the password from the query nor the
    // Chinese text meant for the user.
    EXPECT_NE(network[0].find(refused.error->detail), std::string::npos) << network[0];
    EXPECT_EQ(network[0].find("secret"), std::string::npos) << network[0];
    EXPECT_EQ(network[0].find("未能"), std::string::npos) << network[0];
    EXPECT_NE(network[1].find(offline.error->detail), std::string::npos) << network[1];
}

}  // namespace
