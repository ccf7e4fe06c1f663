/*
 * Exercises WebView against a loopback HTTP server whose routes record the path and headers of
 * each request they serve, so tests can check what the view actually sent. Each test drives the
 * view through loadRequest, tapLink, goBack, reload or loadHTMLString, then calls settle() so
 * queued callbacks run. It then compares the RecordingWebDelegate's event strings ("ask <type>
 * <url>", "start", "finish", "fail") and errors with the expected sequence. SetUp registers routes
 * before starting the server and attaches the delegate; TearDown releases the view before settling
 * and stopping the server.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/base/log.h"
#include "platform/kit/image_codec.h"
#include "platform/kit/image_loader.h"
#include "platform/kit/network_image_fetcher.h"
#include "web_fixture.h"

namespace webtest {
namespace {

using platform::HttpRequest;
using platform::WebView;
using platform::WebViewError;
using platform::WebViewNavigationType;

// Sets only name, value, domain and path; every other Cookie field keeps its default.
platform::Cookie cookie(std::string name, std::string value, std::string domain, std::string path) {
    platform::Cookie c;
    c.name = std::move(name);
    c.value = std::move(value);
    c.domain = std::move(domain);
    c.path = std::move(path);
    return c;
}

// What the server saw of each request: path and headers.
struct Seen {
    std::string path;
    std::map<std::string, std::string> headers;
};

// Fixture owning the server, the view under test and its recording delegate, plus the requests
// recorded from server threads.
class WebViewTest : public WebTest {
protected:
    // Routes registered here exist before server.start(); routes a test adds later rely on the
    // sync in load().
    void SetUp() override {
        WebTest::SetUp();
        auto& routes = server.routes();
        // The three links cover a relative http address, the application's own scheme and a script
        // link, which TappingLinks taps in turn.
        routes.Get("/page", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content(R"html(<html><head><title>Start</title></head><body><p>Hello page</p>
                <a href="/second">Next</a> <a href="wemprotocol://kefu">Service</a>
                <a href="javascript:void(0)">Nothing</a></body></html>)html",
                            "text/html; charset=utf-8");
        });
        routes.Get("/second", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("<title>Second</title><p>Second page</p><a href='/third'>Third</a>", "text/html");
        });
        routes.Get("/third", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("<title>Third</title>", "text/html");
        });
        // Sets a cookie on the redirect reply itself, so the follow-up request to /second shows
        // whether the view stored and sent it.
        routes.Get("/redirect", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_header("Set-Cookie", "visited=yes; Path=/");
            res.set_redirect("/second");
        });
        // Redirects to itself without end, so a load can only stop through the view's redirect
        // limit.
        routes.Get("/loop", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_redirect("/loop");
        });
        // This route and the two after it never call record, so they add nothing to
        // seenRequests().
        routes.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\x00\x01\x02\xff", 4), "application/octet-stream");
        });
        routes.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("line one\nline two", "text/plain");
        });
        // A 404 with an HTML body, used to check that an error status is still shown as a finished
        // page.
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<title>Not found</title><p>No such page</p>", "text/html");
        });
        server.start();
        // The view is created after the server starts and gets its delegate before any test loads.
        web = std::make_shared<WebView>(platform::Rect{0, 0, 320, 504});
        delegate = std::make_shared<RecordingWebDelegate>();
        web->setDelegate(delegate);
    }
    // The view goes first so nothing reaches the delegate during shutdown; settle drains queued
    // work, and idle pooled connections are closed before the server they point at stops.
    void TearDown() override {
        web.reset();
        settle();
        platform::HttpClient::shared().closeIdleConnections();
        server.stop();
        WebTest::TearDown();
    }
    // Builds the entry outside the lock and only appends under it; handlers run on server threads
    // while the test reads.
    void record(const httplib::Request& req) {
        Seen seen{req.path, {}};
        // req.headers may repeat a name; assigning into the map keeps the last value for each
        // name.
        for (const auto& [name, value] : req.headers) seen.headers[name] = value;
        std::lock_guard guard(mutex);
        requests.push_back(std::move(seen));
    }
    // Returns a copy taken under the lock, so tests can index it while handlers keep appending.
    std::vector<Seen> seenRequests() {
        std::lock_guard guard(mutex);
        return requests;
    }
    void load(const std::string& path) {
        // Routes a test added after the start are seen by the server's threads.
        server.syncWithHandlers();
        web->loadRequest(HttpRequest::get(server.url(path)));
        settle();
    }

    nettest::LoopbackServer server;
    std::shared_ptr<WebView> web;
    std::shared_ptr<RecordingWebDelegate> delegate;
    // Guards requests, which server threads write and the test thread reads.
    std::mutex mutex;
    std::vector<Seen> requests;
};

// The first event appears before settle(), so the ask is synchronous; "other" is the navigation
// type of a load started in code.
TEST_F(WebViewTest, FirstLoadAsksTheDelegateThenStartsAndFinishes) {
    web->loadRequest(HttpRequest::get(server.url("/page")));
    // The delegate is asked at once; the load is reported later, on the loop.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"ask other " + server.url("/page")}));
    EXPECT_TRUE(web->isLoading());
    settle();
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"ask other " + server.url("/page"), "start", "finish"}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->pageTitle(), "Start");
    // The three link texts form one text block, separate from the paragraph.
    EXPECT_EQ(web->textBlocks(), (std::vector<std::string>{"Hello page", "Next Service Nothing"}));
    ASSERT_EQ(web->links().size(), 3u);
    // The relative href is resolved against the page address.
    EXPECT_EQ(web->links()[0].address, server.url("/second"));
    EXPECT_EQ(web->currentUrl(), server.url("/page"));
    EXPECT_EQ(web->statusCode(), 200);
    EXPECT_FALSE(web->canGoBack());
}

// Only the ask is recorded: no start or fail follows a refusal, and the server is never reached.
TEST_F(WebViewTest, ARefusedLoadSendsNothing) {
    delegate->allow = [](const HttpRequest&, WebViewNavigationType) { return false; };
    load("/page");
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"ask other " + server.url("/page")}));
    EXPECT_TRUE(seenRequests().empty());
    EXPECT_EQ(web->currentUrl(), "");
}

TEST_F(WebViewTest, TextThatIsNoAddressLoadsNothing) {
    // Each text fails to parse as an absolute address: empty, no scheme, relative, or a space in
    // the host. None of them is even asked, unlike the ftp case in Failures, which is asked and
    // then fails.
    for (const char* text : {"", "not a url", "/relative/path", "http://exa mple.com/"}) {
        web->loadRequest(HttpRequest::get(text));
    }
    settle();
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewTest, UserAgentFromTheDefaultsAndNavigatorUserAgent) {
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("navigator.userAgent"), WebView::defaultUserAgent());
    EXPECT_NE(WebView::defaultUserAgent().find("Mozilla/5.0"), std::string::npos);
    // Registering UserAgent in the shared defaults changes both what the script returns and the
    // header sent with the next load.
    platform::UserDefaults::standard().registerDefaults({{"UserAgent", "Agent/1.0 pelvar"}});
    // Surrounding spaces and a trailing semicolon still match the navigator.userAgent expression.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString(" navigator.userAgent; "), "Agent/1.0 pelvar");
    load("/page");
    ASSERT_EQ(seenRequests().size(), 1u);
    EXPECT_EQ(seenRequests()[0].headers["User-Agent"], "Agent/1.0 pelvar");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Start");
    // A script the view does not evaluate yields an empty string.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("alert(1)"), "");
}

TEST_F(WebViewTest, StoredCookiesJoinAnExplicitHeaderWithoutDoubles) {
    auto& storage = platform::CookieStorage::shared();
    storage.setCookie(cookie("vorn_baseinfo", "stored", "127.0.0.1", ""));
    storage.setCookie(cookie("other", "o", "127.0.0.1", "/"));
    storage.setCookie(cookie("elsewhere", "e", "example.com", "/"));
    auto request = HttpRequest::get(server.url("/page"));
    request.setHeader("Cookie", "vorn_baseinfo=explicit");
    web->loadRequest(request);
    settle();
    // A link tap afterwards carries the storage's cookies alone.
    ASSERT_TRUE(web->tapLink("Next"));
    settle();
    const auto seen = seenRequests();
    ASSERT_EQ(seen.size(), 2u);
    // The explicit value wins over the stored cookie of the same name; stored cookies absent from
    // the header are appended.
    EXPECT_EQ(seen[0].headers.at("Cookie"), "vorn_baseinfo=explicit; other=o");
    EXPECT_EQ(seen[1].headers.at("Cookie"), "other=o; vorn_baseinfo=stored");  // longest path first
    // A tapped link also sends the page it was tapped on as Referer.
    EXPECT_EQ(seen[1].headers.at("Referer"), server.url("/page"));
}

TEST_F(WebViewTest, LinksHistoryAndBack) {
    load("/page");
    ASSERT_TRUE(web->tapLink("Next"));
    EXPECT_EQ(delegate->events.back(), "ask link " + server.url("/second"));
    settle();
    EXPECT_EQ(web->pageTitle(), "Second");
    ASSERT_TRUE(web->tapLink("Third"));
    settle();
    EXPECT_EQ(web->historyAddresses(),
              (std::vector<std::string>{server.url("/page"), server.url("/second"), server.url("/third")}));
    EXPECT_TRUE(web->canGoBack());
    web->goBack();
    // Going back asks the delegate with type "back" and the address of the previous entry.
    EXPECT_EQ(delegate->events.back(), "ask back " + server.url("/second"));
    settle();
    EXPECT_EQ(web->pageTitle(), "Second");
    EXPECT_TRUE(web->canGoForward());
    web->goBack();
    settle();
    EXPECT_EQ(web->pageTitle(), "Start");
    EXPECT_FALSE(web->canGoBack());
    // A new link from here drops the pages ahead.
    ASSERT_TRUE(web->tapLink("Next"));
    settle();
    EXPECT_EQ(web->historyAddresses(), (std::vector<std::string>{server.url("/page"), server.url("/second")}));
    EXPECT_FALSE(web->canGoForward());
}

TEST_F(WebViewTest, TappingLinks) {
    load("/page");
    EXPECT_FALSE(web->tapLink("No such link"));
    // The index picks among links with the same text; /page has only one "Next", so index 1 finds
    // nothing.
    EXPECT_FALSE(web->tapLink("Next", 1));
    const auto before = delegate->events.size();
    // tapLink returns true for a found link even when it starts no navigation; here no delegate
    // event is added.
    EXPECT_TRUE(web->tapLink("Nothing"));  // a script link loads nothing
    EXPECT_EQ(delegate->events.size(), before);
    // A link of the application's own scheme is asked; refused, nothing happens.
    delegate->allow = [](const HttpRequest& request, WebViewNavigationType) {
        // rfind with start 0 acts as a prefix test.
        return request.url.rfind("wemprotocol:", 0) != 0;
    };
    EXPECT_TRUE(web->tapLink("Service"));
    settle();
    EXPECT_EQ(delegate->events.back(), "ask link wemprotocol://kefu");
    EXPECT_EQ(web->pageTitle(), "Start");
    // Allowed, it cannot be shown.
    delegate->allow = nullptr;
    EXPECT_TRUE(web->tapLink("Service"));
    settle();
    EXPECT_EQ(delegate->events.back(), "fail");
    EXPECT_EQ(delegate->errors.back().kind, WebViewError::Kind::UnsupportedAddress);
}

TEST_F(WebViewTest, RedirectsAreAskedAndKeepTheirCookies) {
    auto request = HttpRequest::get(server.url("/redirect"));
    request.setHeader("Cookie", "vorn_baseinfo=explicit");
    web->loadRequest(request);
    settle();
    // The redirect target is asked again with type "other", yet the load has one start and one
    // finish.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"ask other " + server.url("/redirect"), "start",
                                                          "ask other " + server.url("/second"), "finish"}));
    EXPECT_EQ(web->currentUrl(), server.url("/second"));
    const auto seen = seenRequests();
    ASSERT_EQ(seen.size(), 2u);
    // The follow-up carries only the cookie stored from Set-Cookie, not the header set on the
    // first request.
    EXPECT_EQ(seen[1].headers.at("Cookie"), "visited=yes");  // the explicit header stays behind
    EXPECT_EQ(platform::CookieStorage::shared().cookieHeaderForUrl(server.url("/")), "visited=yes");
    // Back at the start, the history holds the page as it was asked for.
    EXPECT_EQ(web->request()->url, server.url("/redirect"));
}

TEST_F(WebViewTest, ARefusedRedirectFails) {
    delegate->allow = [this](const HttpRequest& request, WebViewNavigationType) {
        // Permits the first request but refuses the redirect target.
        return request.url != server.url("/second");
    };
    load("/redirect");
    EXPECT_EQ(delegate->events.back(), "fail");
    // A refused redirect ends the load as a failure, unlike a refused first load, which reports
    // nothing more.
    EXPECT_EQ(delegate->errors.back().kind, WebViewError::Kind::Interrupted);
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewTest, Failures) {
    struct Case {
        std::string url;
        WebViewError::Kind kind;
        std::vector<std::string> tail;
    };
    // The ftp case has no start because it fails before any request is made; the others start and
    // then fail.
    const Case cases[] = {
        {nettest::closedPortUrl("/page"), WebViewError::Kind::Network, {"start", "fail"}},
        {server.url("/loop"), WebViewError::Kind::TooManyRedirects, {"start", "fail"}},
        {server.url("/binary"), WebViewError::Kind::CannotShowContent, {"start", "fail"}},
        {"ftp://127.0.0.1/file", WebViewError::Kind::UnsupportedAddress, {"fail"}},
    };
    // Events and errors are cleared per case, so each load must add exactly one error of its own.
    for (const auto& c : cases) {
        delegate->events.clear();
        delegate->errors.clear();
        web->loadRequest(HttpRequest::get(c.url));
        settle();
        ASSERT_EQ(delegate->errors.size(), 1u) << c.url;
        EXPECT_EQ(delegate->errors[0].kind, c.kind) << c.url;
        // Drops the first event, always the ask for c.url, then any later asks; for /loop the
        // events run ask, start, ask, ask, …, fail and the tail is {start, fail}.
        std::vector<std::string> tail(delegate->events.begin() + 1, delegate->events.end());
        std::erase_if(tail, [](const std::string& e) { return e.rfind("ask", 0) == 0; });
        EXPECT_EQ(tail, c.tail) << c.url;
        EXPECT_FALSE(web->isLoading());
    }
    EXPECT_EQ(web->currentUrl(), "");  // nothing was shown
}

TEST_F(WebViewTest, ErrorStatusAndTextPagesAreShown) {
    // A 404 with a body still ends in "finish" and shows that body.
    load("/missing");
    EXPECT_EQ(delegate->events.back(), "finish");
    EXPECT_EQ(web->statusCode(), 404);
    EXPECT_EQ(web->textBlocks(), (std::vector<std::string>{"No such page"}));
    load("/text");
    EXPECT_EQ(web->mimeType(), "text/plain");
    // A text/plain reply becomes one text block per line.
    EXPECT_EQ(web->textBlocks(), (std::vector<std::string>{"line one", "line two"}));
}

TEST_F(WebViewTest, ANewLoadReplacesOneUnderWay) {
    web->loadRequest(HttpRequest::get(server.url("/page")));
    // The second load starts before the loop runs, so the first never reports start: both are
    // asked, but only one start and finish follow.
    web->loadRequest(HttpRequest::get(server.url("/second")));
    settle();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"ask other " + server.url("/page"),
                                                          "ask other " + server.url("/second"), "start",
                                                          "finish"}));
    EXPECT_EQ(web->pageTitle(), "Second");
    // The replaced load leaves no history entry.
    EXPECT_EQ(web->historyAddresses().size(), 1u);
}

TEST_F(WebViewTest, LoadedHtmlAndReload) {
    // The base address resolves the relative href, so the link points at the server.
    web->loadHTMLString("<title>Local</title><a href='/page'>Go</a>", server.url("/"));
    settle();
    EXPECT_EQ(web->pageTitle(), "Local");
    EXPECT_EQ(web->links()[0].address, server.url("/page"));
    ASSERT_TRUE(web->tapLink("Go"));
    settle();
    web->reload();
    // Reload asks with type "reload" and the current address.
    EXPECT_EQ(delegate->events.back(), "ask reload " + server.url("/page"));
    settle();
    EXPECT_EQ(web->historyAddresses().size(), 2u);
    // The HTML string sends nothing; the tapped /page and its reload are the two requests seen.
    EXPECT_EQ(seenRequests().size(), 2u);
}

// The page's pictures load through the image loader once the page is shown:
// each address once, a picture that cannot load is told in the log, and a
// picture that arrives after the next page was shown is not kept. A page
// that is itself a picture shows it.
TEST_F(WebViewTest, PagePicturesLoadThroughTheImageLoader) {
    // 4×2 pixels with four bytes each, 32 bytes all set to 200.
    platform::Bitmap pixels{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 200)};
    const platform::Bytes png = *platform::codec::encodePng(pixels);
    server.routes().Get("/pic.png", [png](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server.routes().Get("/pictures", [](const httplib::Request&, httplib::Response& res) {
        // Three img tags but two distinct addresses: 'pic.png' resolves against /pictures to the
        // same /pic.png, and /gone.png has no route.
        res.set_content("<p>Before</p><img src='/pic.png' alt='A'><img src='/gone.png'><p><img src='pic.png'></p>",
                        "text/html");
    });
    // Lets the shared ImageLoader fetch page pictures over HTTP.
    platform::installNetworkImageFetcher();
    std::vector<std::string> warnings;
    // The threshold is saved and restored, and the sink keeps only "web view" messages; both are
    // reset right after the load so later logging leaves warnings alone.
    const auto threshold = platform::log::threshold();
    platform::log::setThreshold(platform::log::Level::warning);
    platform::log::setSink([&](platform::log::Level, std::string_view area, std::string_view message) {
        if (area == "web view") warnings.emplace_back(message);
    });
    load("/pictures");
    platform::log::setSink(nullptr);
    platform::log::setThreshold(threshold);

    // The document keeps one image per tag, while the loader fetched each address once.
    ASSERT_EQ(web->document().images().size(), 3u);
    EXPECT_EQ(platform::ImageLoader::shared().fetched(),
              (std::vector<std::string>{server.url("/pic.png"), server.url("/gone.png")}));
    const auto picture = web->pageImage(server.url("/pic.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (platform::Size{4, 2}));
    EXPECT_FALSE(web->pageImage(server.url("/gone.png")));
    ASSERT_EQ(warnings.size(), 1u);
    // The warning names both the picture that failed and the page that asked for it.
    EXPECT_NE(warnings[0].find(server.url("/gone.png")), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(server.url("/pictures")), std::string::npos) << warnings[0];

    // A page that is a picture shows it from its reply, without asking again.
    platform::ImageLoader::shared().clearMemory();
    platform::ImageLoader::shared().cleanDisk();
    load("/pic.png");
    ASSERT_EQ(web->document().pieces().size(), 1u);
    EXPECT_EQ(web->document().images().at(0).address, server.url("/pic.png"));
    EXPECT_TRUE(web->pageImage(server.url("/pic.png")));
    EXPECT_EQ(platform::ImageLoader::shared().fetched().size(), 2u);

    // A picture held on its way until the next page is shown stays out of it.
    std::vector<platform::ImageLoader::FetchDone> held;
    // This fetcher keeps each completion without calling it, so the picture stays on its way.
    platform::ImageLoader::shared().setFetcher(
        [&](const std::string&, platform::ImageLoader::FetchDone done) { held.push_back(std::move(done)); });
    web->loadHTMLString("<img src='/late.png'>", server.url("/"));
    settle();
    ASSERT_EQ(held.size(), 1u);
    web->loadHTMLString("<p>No pictures</p>", server.url("/"));
    settle();
    EXPECT_FALSE(web->pageImage(server.url("/pic.png"))) << "the last page's pictures go with it";
    // Completing the held fetch after the page changed; the result must not appear in the current
    // page.
    held[0](png);
    settle();
    EXPECT_FALSE(web->pageImage(server.url("/late.png")));
}

TEST_F(WebViewTest, AViewThatGoesAwayHearsNothingMore) {
    web->loadRequest(HttpRequest::get(server.url("/page")));
    // Releasing the view before settle() leaves only the synchronous ask; the queued start and
    // finish never reach the delegate.
    web.reset();
    settle();
    EXPECT_EQ(delegate->events.size(), 1u);
}

}  // namespace
}  // namespace webtest
