/*
 * Tests the common web page screen template against two loopback servers the test owns. Route
 * handlers record each request's path and headers under a mutex. One route blocks until the test
 * releases it, and a hub page links to the second server on another port of the same host. Current
 * settings point the content service at the first server and the account service at port 9 of
 * another host. `open()` pushes a new screen and settles. The tests then read the bar, the views,
 * the cookies sent and stored, the progress bar, the error view with reload, and back navigation.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include "core/global_info.h"
#include "core/settings.h"
#include "core/web/common_web_view_controller_template.h"
#include "core/web/login_cookie.h"
#include "core/web/progress_view_manager.h"
#include "platform/kit/busy_indicator.h"
#include "platform/ui/finger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/progress_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_query.h"
#include "platform/ui/window.h"
#include "tests/net/loopback_server.h"
#include "web_screen_fixture.h"

namespace pelvar {
namespace {

using platform::CookieStorage;

// The page server is the test's own: its pages link to a closed port and
// hold a reply on a lock of the test's, which the stand-in never serves.
class WebTemplateTest : public webtest::WebScreenTest {
protected:
    void SetUp() override {
        WebScreenTest::SetUp();
        auto& routes = server.routes();
        // `record` runs first in every handler, so even a request that blocks is already counted.
        routes.Get("/start", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("<title>Start</title><p>Start page</p><a href='/next'>Next</a>"
                            "<a href='" + nettest::closedPortUrl("/gone") + "'>Broken</a>",
                            "text/html");
        });
        routes.Get("/next", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("<title>Next</title><p>Next page</p>", "text/html");
        });
        routes.Get("/held", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::unique_lock lock(mutex);
            // Waits with a predicate, so spurious wakeups go back to waiting. The server thread
            // stays here until `release` is set under the mutex.
            released.wait(lock, [this] { return release; });
            res.set_content("<title>Held</title>", "text/html");
        });
        routes.Get("/hub", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("<title>Hub</title><a href='" + otherPort.url("/page") + "'>Other</a>", "text/html");
        });
        server.start();
        // Another server on the content service's host, on another port.
        otherPort.routes().Get("/page", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("<title>Other</title>", "text/html");
        });
        otherPort.start();

        Settings::setCurrent(test_support::testSettings("http://account.pelvar.test:9",
                                                        "http://127.0.0.1:" + std::to_string(server.port())));
        showNavigation();
    }
    void TearDown() override {
        {
            std::lock_guard guard(mutex);
            release = true;
        }
        released.notify_all();
        // All screen objects are dropped and the loop settled before the servers stop, so nothing
        // still loading is cut off at the socket.
        screen.reset();
        navigation.reset();
        root.reset();
        window.reset();
        settle();
        server.stop();
        otherPort.stop();
        WebScreenTest::TearDown();
    }
    // Headers are copied into a map outside the lock. A repeated header name keeps its last value.
    // Only the append is guarded, because handlers run on server threads.
    void record(const httplib::Request& req) {
        std::map<std::string, std::string> headers;
        for (const auto& [name, value] : req.headers) headers[name] = value;
        std::lock_guard guard(mutex);
        seen.push_back({req.path, headers});
    }
    // Returns a copy taken under the lock, so the test reads a snapshot while handlers may still
    // append.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> requests() {
        std::lock_guard guard(mutex);
        return seen;
    }
    void open(const std::string& address) {
        screen = std::make_shared<CommonWebViewControllerTemplate>();
        screen->url = address;
        navigation->pushViewController(screen, false);
        settle();
    }
    // This login value is what the cookie carries, percent-encoded.
    static void setBaseinfo(const std::string& value) {
        GlobalInfo::getInstance().loginInformationModel()->baseinfo = value;
    }
    // Counts only direct subviews tagged as progress bars; bars deeper in the tree are not found.
    std::vector<std::shared_ptr<platform::View>> progressBars() {
        std::vector<std::shared_ptr<platform::View>> bars;
        for (const auto& v : screen->view()->subviews()) {
            if (v->tag() == ProgressViewManager::kProgressViewTag) bars.push_back(v);
        }
        return bars;
    }
    // The error shows only when the label and the reload button are the two frontmost subviews in
    // that order, both visible, and the page hidden.
    bool errorShown() {
        const auto& subviews = screen->view()->subviews();
        const bool inFront = subviews.size() >= 2 && subviews[subviews.size() - 2] == screen->errorLabel &&
                             subviews.back() == screen->reloadBtn;
        return inFront && !screen->errorLabel->isHidden() && !screen->reloadBtn->isHidden() &&
               screen->webView->isHidden();
    }

    nettest::LoopbackServer server;
    nettest::LoopbackServer otherPort;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> seen;
    std::shared_ptr<CommonWebViewControllerTemplate> screen;
};

TEST_F(WebTemplateTest, SetupBuildsScreenAndLoadsWithLoginCookie) {
    setBaseinfo("a b/登录");
    open(server.url("/start"));
    // The bar: a fixed space of -5, then the back button; the platform's back button is not supplemented.
    auto& item = screen->navigationItem();
    ASSERT_EQ(item.leftBarButtonItems().size(), 2u);
    EXPECT_EQ(item.leftBarButtonItems()[0]->systemItem(), platform::BarButtonSystemItem::FixedSpace);
    EXPECT_EQ(item.leftBarButtonItems()[0]->width(), -5);
    auto back = std::dynamic_pointer_cast<platform::Button>(item.leftBarButtonItems()[1]->customView());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame().size, (platform::Size{40, 44}));
    EXPECT_EQ(back->image(platform::ControlState::Normal)->name(), "icon_back_normal");
    EXPECT_EQ(back->actionNames(), std::vector<std::string>{"clickReturnBut:"});
    EXPECT_TRUE(back->isExclusiveTouch());
    EXPECT_FALSE(item.leftItemsSupplementBackButton());
    // The pop gesture's delegate is the screen itself, compared by address.
    EXPECT_EQ(navigation->interactivePopGestureRecognizer().delegate().get(),
              static_cast<platform::GestureRecognizerDelegate*>(screen.get()));
    EXPECT_EQ(navigation->navigationBar().titleFont().size, 19);
    EXPECT_EQ(navigation->navigationBar().titleColor(), platform::Color::whiteColor());
    EXPECT_EQ(screen->preferredStatusBarStyle(), platform::StatusBarStyle::LightContent);

    // The views.
    EXPECT_EQ(screen->view()->backgroundColor(), platform::Color::whiteColor());
    // The view's height as it loads, less 64: the page fills the view below the bar.
    EXPECT_EQ(screen->webView->frame(), (platform::Rect{0, 0, 320, 568 - 64}));
    // The window's y of 64 puts the page just below the bar.
    EXPECT_EQ(screen->webView->frameInWindow(), (platform::Rect{0, 64, 320, 568 - 64}));
    EXPECT_EQ(screen->errorLabel->text(), "网络出错，请检查网络设置");
    // 280 = 320 − 2 × 20 wide; y = 568 / 3 − 40 ≈ 149.33.
    EXPECT_EQ(screen->errorLabel->frame(), (platform::Rect{20, 568.0 / 3 - 40, 280, 20}));
    EXPECT_EQ(screen->errorLabel->font().size, 23);
    EXPECT_TRUE(screen->errorLabel->isHidden());
    EXPECT_EQ(screen->reloadBtn->currentTitle(), "重新加载");
    // x 85 = (320 − 150) / 2 centres the button; y is the label's bottom (its y + 20) plus 16.
    EXPECT_EQ(screen->reloadBtn->frame(), (platform::Rect{85, 568.0 / 3 - 40 + 20 + 16, 150, 30}));
    EXPECT_EQ(screen->reloadBtn->layer().borderWidth(), 1);
    EXPECT_TRUE(screen->reloadBtn->isHidden());

    // The page, loaded with the cookie in the request.
    EXPECT_EQ(screen->webView->pageTitle(), "Start");
    // Exactly one request reached the server for the start page.
    ASSERT_EQ(requests().size(), 1u);
    // (The test server decodes header values, so the header is read as it was sent.)
    const auto sent = platform::HttpClient::shared().sentRequests();
    ASSERT_EQ(sent.size(), 1u);
    // Space becomes %20 and "/" becomes %2F; each of the two Chinese characters becomes its three
    // UTF-8 bytes.
    EXPECT_EQ(sent[0].header("Cookie"), "vorn_baseinfo=a%20b%2F%E7%99%BB%E5%BD%95");
    EXPECT_TRUE(progressBars().empty());
    EXPECT_FALSE(ProgressViewManager::getInstance().timer());

    // The two cookies in the storage.
    std::map<std::string, platform::Cookie> byDomain;
    for (const auto& c : CookieStorage::shared().cookies()) byDomain[c.domain] = c;
    // One cookie per domain: the content host and the account domain.
    ASSERT_EQ(byDomain.size(), 2u);
    for (const char* domain : {"127.0.0.1", "pelvar.test"}) {
        ASSERT_TRUE(byDomain.count(domain)) << domain;
        EXPECT_EQ(byDomain[domain].name, "vorn_baseinfo");
        EXPECT_EQ(byDomain[domain].value, "a%20b%2F%E7%99%BB%E5%BD%95");
        // Empty path, no expiry and not secure: a session cookie sent over plain HTTP.
        EXPECT_EQ(byDomain[domain].path, "");
        EXPECT_FALSE(byDomain[domain].expires.has_value());
        EXPECT_FALSE(byDomain[domain].secure);
    }
    // Each is sent only to its own service's port.
    EXPECT_EQ(byDomain["127.0.0.1"].ports, std::vector<int>{server.port()});
    EXPECT_TRUE(byDomain["127.0.0.1"].hostOnly);
    EXPECT_EQ(byDomain["pelvar.test"].ports, std::vector<int>{9});
}

TEST_F(WebTemplateTest, LoggedOutThePageGetsEmptyCookies) {
    open(server.url("/start"));
    ASSERT_EQ(requests().size(), 1u);
    // Logged out, the cookie is still sent, with an empty value.
    EXPECT_EQ(requests()[0].second["Cookie"], "vorn_baseinfo=");
    for (const auto& c : CookieStorage::shared().cookies()) EXPECT_EQ(c.value, "");
    // A logout between visits: the next visit sets them again.
    CookieStorage::shared().removeAll();
    open(server.url("/start"));
    EXPECT_EQ(CookieStorage::shared().cookies().size(), 2u);
    EXPECT_EQ(requests().back().second["Cookie"], "vorn_baseinfo=");
}

TEST_F(WebTemplateTest, LaterPagesCarryTheStorageCookie) {
    setBaseinfo("value");
    open(server.url("/start"));
    // Following a link sends a second request, and it still carries the login value.
    ASSERT_TRUE(screen->webView->tapLink("Next"));
    settle();
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].second["Cookie"], "vorn_baseinfo=value");
}

TEST_F(WebTemplateTest, TheExplicitCookieGoesOnlyToTheContentHost) {
    setBaseinfo("secret");
    open("http://localhost:" + std::to_string(server.port()) + "/start");
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].second.count("Cookie"), 0u);
    EXPECT_EQ(screen->webView->pageTitle(), "Start");
}

TEST_F(WebTemplateTest, NoLoginCookieForAnotherPortOfTheHost) {
    setBaseinfo("secret");
    // Opened directly, and reached by a link from the content service's page.
    open(otherPort.url("/page"));
    EXPECT_EQ(screen->webView->pageTitle(), "Other");
    open(server.url("/hub"));
    EXPECT_EQ(requests().back().second["Cookie"], "vorn_baseinfo=secret");
    ASSERT_TRUE(screen->webView->tapLink("Other"));
    settle();
    EXPECT_EQ(screen->webView->pageTitle(), "Other");
    const auto seen = requests();
    // Requests in order: the page opened directly, the hub, then the page reached by the link.
    ASSERT_EQ(seen.size(), 3u);
    for (std::size_t i : {0u, 2u}) {
        EXPECT_EQ(seen[i].first, "/page");
        // Neither visit to the other port carries the cookie, while the hub request in between
        // does.
        EXPECT_EQ(seen[i].second.count("Cookie"), 0u) << i;
    }
}

// Cases compare scheme, host regardless of case, and port, with 80 filled in for http. The path
// and query do not matter.
TEST_F(WebTemplateTest, ContentServiceAddressMeansItsOrigin) {
    struct Case {
        const char* service;
        const char* url;
        bool content;
    } cases[] = {
        {"http://content.test:8081", "http://content.test:8081/page", true},
        {"http://content.test:8081", "http://CONTENT.test:8081/page?x=1", true},
        {"http://content.test", "http://content.test:80/page", true},
        {"http://content.test:8081", "http://content.test:8082/page", false},
        {"http://content.test:8081", "http://content.test/page", false},
        {"http://content.test:8081", "https://content.test:8081/page", false},
        {"http://content.test:8081", "http://other.test:8081/page", false},
        {"http://content.test:8081", "not an address", false},
    };
    for (const Case& c : cases) {
        Settings settings = Settings::current();
        settings.contentService = c.service;
        Settings::setCurrent(settings);
        EXPECT_EQ(isContentServiceAddress(c.url), c.content) << c.service << " " << c.url;
    }
}

TEST_F(WebTemplateTest, AccountCookieDomain) {
    struct Case {
        const char* host;
        std::optional<std::string> domain;
    };
    // The first label is dropped when at least three remain, e.g. "a.b.example.org" →
    // "b.example.org". Two labels, localhost, IP addresses, bracketed IPv6 and the empty host give
    // none.
    const Case cases[] = {
        {"account.pelvar.com", "pelvar.com"}, {"a.b.example.org", "b.example.org"}, {"pelvar.com", std::nullopt},
        {"localhost", std::nullopt},           {"127.0.0.1", std::nullopt},         {"[::1]", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(accountCookieDomain(c.host), c.domain) << c.host;

    Settings settings = Settings::current();
    settings.accountService = "http://127.0.0.1:9";
    Settings::setCurrent(settings);
    // With an IP address as the account host there is no shared domain, so a single cookie is
    // made, for 127.0.0.1.
    ASSERT_EQ(makeLoginCookies().size(), 1u);
    EXPECT_EQ(makeLoginCookies()[0].domain, "127.0.0.1");
}

TEST_F(WebTemplateTest, ProgressBarWhileThePageLoads) {
    screen = std::make_shared<CommonWebViewControllerTemplate>();
    screen->url = server.url("/held");
    navigation->pushViewController(screen, false);
    // `runUntilIdle` runs only the work already due. The held reply stays pending, so the bar can
    // be seen mid-load. `settle` is used only after the release below.
    platform::RunLoop::main().runUntilIdle();
    auto bars = progressBars();
    ASSERT_EQ(bars.size(), 1u);
    auto bar = std::dynamic_pointer_cast<platform::ProgressView>(bars[0]);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame(), (platform::Rect{0, 0, 320, 5}));
    EXPECT_EQ(bar->progressTintColor(), platform::Color::rgb(198, 15, 46));
    // The bar is the last subview, drawn over the page.
    EXPECT_EQ(screen->view()->subviews().back(), bar);  // over the page
    EXPECT_TRUE(ProgressViewManager::getInstance().timer());
    {
        std::lock_guard guard(mutex);
        release = true;
    }
    released.notify_all();
    settle();
    EXPECT_TRUE(progressBars().empty());
    // Finishing the load removes the bar and stops the timer.
    EXPECT_FALSE(ProgressViewManager::getInstance().timer());
    EXPECT_EQ(screen->webView->pageTitle(), "Held");
}

TEST_F(WebTemplateTest, FailedLoadShowsErrorAndReloadStartsOver) {
    setBaseinfo("first");
    open(server.url("/start"));
    // The link points at a closed port, so this navigation fails.
    ASSERT_TRUE(screen->webView->tapLink("Broken"));
    settle();
    EXPECT_TRUE(errorShown());
    EXPECT_TRUE(progressBars().empty());
    EXPECT_TRUE(platform::findVisible(*window, "网络出错，请检查网络设置"));

    setBaseinfo("second");
    // The reload starts over from the screen's own address, not the failed link, and builds the
    // cookie from the login value current at that moment ("second").
    ASSERT_TRUE(platform::Finger::tap(*platform::findVisible(*window, "重新加载")));
    settle();
    EXPECT_TRUE(screen->errorLabel->isHidden());
    EXPECT_TRUE(screen->reloadBtn->isHidden());
    EXPECT_FALSE(screen->webView->isHidden());
    EXPECT_EQ(screen->webView->currentUrl(), server.url("/start"));
    EXPECT_EQ(requests().back().first, "/start");
    EXPECT_EQ(requests().back().second["Cookie"], "vorn_baseinfo=second");
}

TEST_F(WebTemplateTest, AStartThatFailsShowsTheError) {
    // A first load that fails shows the same error view.
    open(nettest::closedPortUrl("/start"));
    EXPECT_TRUE(errorShown());
}

TEST_F(WebTemplateTest, AnAddressThatIsNoAddressLoadsNothing) {
    // Empty, malformed and relative addresses. None of them sends a request or shows the error or
    // a bar. Each screen is popped before the next case.
    for (const char* address : {"", "not a url", "/start"}) {
        open(address);
        EXPECT_TRUE(screen->errorLabel->isHidden()) << address;
        EXPECT_FALSE(screen->webView->isHidden()) << address;
        EXPECT_TRUE(screen->webView->textBlocks().empty()) << address;
        EXPECT_TRUE(progressBars().empty()) << address;
        navigation->popViewController(false);
        settle();
    }
    EXPECT_TRUE(requests().empty());
}

TEST_F(WebTemplateTest, BackWalksThroughTheHistoryBeforeLeaving) {
    open(server.url("/start"));
    ASSERT_TRUE(screen->webView->tapLink("Next"));
    settle();
    EXPECT_EQ(screen->webView->pageTitle(), "Next");
    // The return action first walks back in the page's history; the screen stays on top.
    screen->clickReturnBut();
    settle();
    EXPECT_EQ(screen->webView->pageTitle(), "Start");
    EXPECT_EQ(navigation->topViewController(), screen);

    // Shown before leaving, so the test can check that popping the screen hides it.
    platform::BusyIndicator::shared().show();
    auto back = screen->navigationItem().leftBarButtonItems()[1]->customView();
    // On the first page, tapping back pops the screen.
    ASSERT_TRUE(platform::Finger::tap(*back));
    settle();
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_FALSE(platform::BusyIndicator::shared().isShown());
}

TEST_F(WebTemplateTest, ProgressBarTicksUpToJustAboveNineTenths) {
    auto& manager = ProgressViewManager::getInstance();
    auto host = std::make_shared<platform::View>(platform::Rect{0, 0, 320, 100});
    manager.initCustomProgressView(host, {0, 0, 320, 5});
    auto first = manager.progressView;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->tag(), 101);
    EXPECT_EQ(first->progress(), 0);
    // 45 ticks of 0.03 s reach 0.45, so each tick adds 0.01. The extra millisecond keeps the 45th
    // tick inside the advanced time despite rounding.
    advance(0.03 * 45 + 0.001);
    EXPECT_NEAR(first->progress(), 0.45, 0.001);
    advance(5);
    // After five more seconds the bar has stopped between 0.9 and 0.92 rather than reaching the
    // end.
    EXPECT_GT(first->progress(), 0.9f);
    EXPECT_LT(first->progress(), 0.92f);
    // A second bar: one timer, the same speed, for the new bar only.
    manager.initCustomProgressView(host, {0, 0, 320, 5});
    auto second = manager.progressView;
    const float firstStopped = first->progress();
    advance(0.3 + 0.001);
    EXPECT_NEAR(second->progress(), 0.1, 0.001);
    EXPECT_EQ(first->progress(), firstStopped);
    // Removal takes every bar directly in the view, nothing else.
    auto other = std::make_shared<platform::View>();
    host->addSubview(other);
    // Removes each direct subview that is a bar and stops the timer; other subviews stay.
    manager.destrollerProgressView(host);
    EXPECT_EQ(host->subviews().size(), 1u);
    EXPECT_EQ(host->subviews()[0], other);
    EXPECT_FALSE(manager.timer());
    const float last = second->progress();
    advance(1);
    // With the timer gone, a removed bar no longer moves.
    EXPECT_EQ(second->progress(), last);
}

}  // namespace
}  // namespace pelvar
