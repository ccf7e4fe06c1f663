/*
 * Tests the shared HttpClient against a loopback server whose handlers run on server threads.
 * Callbacks are delivered on the main run loop, so a test sends, settles the loop, then reads what
 * its callback stored. Covered are query, form and multipart encoding, transport and status
 * errors, JSON checks, cookies, redirects, cancellation, the log of sent requests, reuse of a kept
 * connection with changing headers and addresses, timeouts, and delivery when the main loop is
 * replaced. Handler state that can outlive a test body is held by shared_ptr and captured by
 * value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/base/instance_registry.h"
#include "platform/base/json.h"
#include "platform/net/cookie_storage.h"
#include "platform/net/http_client.h"
#include "platform/net/json_reply.h"
#include "platform/runloop/background_queue.h"
#include "platform/runloop/run_loop.h"
#include "tests/net/loopback_server.h"

using namespace platform;
using nettest::LoopbackServer;

namespace {

// A reply the server holds until the test lets it go. Shared with the
// handler, which may still wait when the test body ends.
struct HeldReply {
    // Together with the condition variable, guards open; the handler waits on it and the test sets
    // it.
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    // Atomic because the test reads it without taking the mutex.
    std::atomic<bool> reached{false};

    void holdUntilReleased() {
        // Set before waiting, so the test can tell the handler has started and is now holding its
        // reply.
        reached = true;
        std::unique_lock lock(mutex);
        // Waits at most ten seconds, so a test that never releases does not keep the server thread
        // forever.
        released.wait_for(lock, std::chrono::seconds(10), [&] { return open; });
    }
    void release() {
        {
            // open is set under the lock and the notify comes after it is dropped. The woken
            // waiter re-checks open, so a release before the wait starts is not lost.
            std::lock_guard lock(mutex);
            open = true;
        }
        released.notify_all();
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::resetMainVirtual();
        InstanceRegistry::resetAll();
        // Only this test's requests are left in the log that sentRequests reads.
        HttpClient::shared().clearSentRequests();
    }
    void TearDown() override {
        // Idle connections are closed first, then the server stops. The final settle runs
        // callbacks still queued on the main loop before the next test resets it.
        HttpClient::shared().closeIdleConnections();
        server.stop();
        RunLoop::main().settle(10);
    }

    // Sends and settles; the outcome as delivered on the main loop.
    HttpResult exchange(HttpRequest request) {
        std::optional<HttpResult> outcome;
        bool onMain = false;
        // Synced on both sides of the exchange, so variables a handler writes are read only after
        // the handlers have been synced with.
        server.syncWithHandlers();
        HttpClient::shared().send(std::move(request), [&](HttpResult result) {
            onMain = RunLoop::isMainThread();
            outcome = std::move(result);
        });
        // The callback must not run inside send; delivery waits for a loop turn.
        EXPECT_FALSE(outcome) << "delivered before the loop ran";
        EXPECT_TRUE(RunLoop::main().settle(20));
        EXPECT_TRUE(onMain);
        server.syncWithHandlers();
        // If the callback never ran, an empty result comes back and the expectations above report
        // it.
        return outcome.value_or(HttpResult{});
    }

    JsonReply exchangeJson(HttpRequest request) {
        std::optional<JsonReply> outcome;
        server.syncWithHandlers();
        // Content types are checked against defaultJsonContentTypes, so the JSON cases below
        // follow that list.
        HttpClient::shared().sendForJson(std::move(request), defaultJsonContentTypes(),
                                         [&](JsonReply reply) { outcome = std::move(reply); });
        EXPECT_TRUE(RunLoop::main().settle(20));
        server.syncWithHandlers();
        return outcome.value_or(JsonReply{});
    }

    LoopbackServer server;
};

TEST_F(HttpClientTest, GetSendsTheQueryString) {
    std::string seen;
    server.routes().Get("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        seen = req.get_param_value("name") + "|" + req.get_param_value("city") + "|" + req.target;
        res.set_content("{\"ok\":1}", "application/json");
    });
    server.start();
    // The space becomes %20 and "&" becomes %26 so the value is not split. 北京 goes out as its
    // UTF-8 bytes; the server decodes both back.
    auto result = exchange(HttpRequest::get(server.url("/echo"), {{"name", "a b&c"}, {"city", "北京"}}));
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(result.response->status, 200);
    EXPECT_EQ(result.response->body, "{\"ok\":1}");
    EXPECT_EQ(result.response->mimeType(), "application/json");
    EXPECT_EQ(seen, "a b&c|北京|/echo?name=a%20b%26c&city=%E5%8C%97%E4%BA%AC");
}

TEST_F(HttpClientTest, FormPostSendsAnEncodedBody) {
    std::string contentType, body, password;
    server.routes().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        contentType = req.get_header_value("Content-Type");
        body = req.body;
        password = req.get_param_value("password");
        res.set_content("{}", "application/json");
    });
    server.start();
    // "+" and "=" must be escaped, or the server would read "+" as a space and "=" as a separator.
    auto result = exchange(HttpRequest::formPost(server.url("/form"), {{"mobile", "13800000000"}, {"password", "p+w=d"}}));
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(body, "mobile=13800000000&password=p%2Bw%3Dd");
    EXPECT_EQ(password, "p+w=d");
}

TEST_F(HttpClientTest, MultipartPostCarriesTextPartsAndOneFile) {
    std::string uid, fileName, fileType, fileBytes, field;
    server.routes().Post("/upload", [&](const httplib::Request& req, httplib::Response& res) {
        uid = req.get_file_value("uid").content;
        auto file = req.get_file_value("img");
        field = file.name;
        fileName = file.filename;
        fileType = file.content_type;
        fileBytes = file.content;
        res.set_content("{}", "application/json");
    });
    server.start();
    // The bytes include NUL, CRLF and "--", which look like multipart syntax. sizeof minus one
    // drops only the closing NUL and keeps the embedded one.
    static constexpr char kBytes[] = "\xFF\xD8\xFF\x00--\r\n--binary";
    std::string jpeg(kBytes, sizeof kBytes - 1);
    auto result = exchange(HttpRequest::multipartPost(
        server.url("/upload"), {{"uid", "42", "", ""}, {"img", jpeg, "1700000000.jpg", "image/jpeg"}}));
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(uid, "42");
    EXPECT_EQ(field, "img");
    EXPECT_EQ(fileName, "1700000000.jpg");
    EXPECT_EQ(fileType, "image/jpeg");
    EXPECT_EQ(fileBytes, jpeg);
}

TEST_F(HttpClientTest, AnyStatusIsAResponseOfThePlainClient) {
    // The plain send treats any status as a response. Only the JSON path below turns a bad status
    // into an error.
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("gone", "text/plain");
    });
    server.start();
    auto result = exchange(HttpRequest::get(server.url("/missing")));
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(result.response->status, 404);
    EXPECT_EQ(result.response->body, "gone");
}

TEST_F(HttpClientTest, NoListenerIsAReadableTransportError) {
    // Nothing listens on this port, so the connection is refused before any exchange.
    auto result = exchange(HttpRequest::get(nettest::closedPortUrl("/x")));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind, HttpError::Kind::CannotConnect);
    EXPECT_EQ(result.error->description, "未能连接到服务器。");
    EXPECT_FALSE(result.error->detail.empty());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
    // A file address is refused with an error and no response, so no local file is read.
    auto result = exchange(HttpRequest::get("file:///etc/passwd"));
    ASSERT_TRUE(result.error);
    EXPECT_FALSE(result.response);
}

struct JsonCase {
    const char* name;
    int status;
    const char* contentType;
    std::string body;
    std::optional<HttpError::Kind> error;
    // error names the expected failure kind; json, when present, is the document written back.
    std::optional<std::string> json;  // the document written back, when one is expected
};

TEST_F(HttpClientTest, JsonRepliesAreCheckedForStatusTypeAndSyntax) {
    const std::vector<JsonCase> cases = {
        {"object", 200, "application/json", "{\"code\":200}", std::nullopt, "{\"code\":200}"},
        {"text/html is accepted", 200, "text/html; charset=utf-8", "[1,2]", std::nullopt, "[1,2]"},
        {"text/javascript", 201, "text/javascript", "\"x\"", std::nullopt, "\"x\""},
        {"text/json", 200, "text/json", "{}", std::nullopt, "{}"},
        {"empty body", 200, "application/json", "", std::nullopt, std::nullopt},
        {"single space", 200, "text/plain", " ", std::nullopt, std::nullopt},
        {"server error", 500, "application/json", "{\"code\":200}", HttpError::Kind::BadStatus, std::nullopt},
        {"redirect status without location", 304, "application/json", "", HttpError::Kind::BadStatus, std::nullopt},
        {"plain text", 200, "text/plain", "{\"code\":200}", HttpError::Kind::UnacceptableContentType, std::nullopt},
        {"not json", 200, "application/json", "<html>", HttpError::Kind::MalformedBody, std::nullopt},
        {"truncated json", 200, "application/json", "{\"code\":", HttpError::Kind::MalformedBody, std::nullopt},
        {"too deep", 200, "application/json", std::string(5000, '[') + std::string(5000, ']'),
         HttpError::Kind::MalformedBody, std::nullopt},
    };
    std::size_t index = 0;
    // One route serves every case: the handler reads the index the loop sets before each exchange.
    // Text/html and status 201 are accepted. An empty body or a lone space is no error and has no
    // document. 500 and 304 are bad statuses. Text/plain is refused as a type. Invalid, cut-off
    // and 5000-deep documents are malformed.
    server.routes().Get("/reply", [&](const httplib::Request&, httplib::Response& res) {
        const JsonCase& c = cases[index];
        res.status = c.status;
        res.set_content(c.body, c.contentType);
    });
    server.start();
    for (index = 0; index < cases.size(); ++index) {
        const JsonCase& c = cases[index];
        SCOPED_TRACE(c.name);
        JsonReply reply = exchangeJson(HttpRequest::get(server.url("/reply")));
        if (c.error) {
            ASSERT_TRUE(reply.error);
            EXPECT_EQ(reply.error->kind, *c.error);
            EXPECT_FALSE(reply.error->description.empty());
            EXPECT_FALSE(reply.json);
        } else {
            EXPECT_FALSE(reply.error) << reply.error->description;
            ASSERT_EQ(reply.json.has_value(), c.json.has_value());
            if (c.json) {
                EXPECT_EQ(json::write(*reply.json), *c.json);
            }
        }
    }
}

TEST_F(HttpClientTest, StatusErrorsSayWhatHappened) {
    server.routes().Get("/e", [](const httplib::Request&, httplib::Response& res) {
        res.status = 503;
        res.set_content("{}", "application/json");
    });
    server.start();
    JsonReply reply = exchangeJson(HttpRequest::get(server.url("/e")));
    ASSERT_TRUE(reply.error);
    // The status is kept. The description is the generic one, and the detail names the reason and
    // the code.
    EXPECT_EQ(reply.error->status, 503);
    EXPECT_EQ(reply.error->description, "未能完成该操作。");
    EXPECT_EQ(reply.error->detail, "Request failed: service unavailable (503)");
}

TEST_F(HttpClientTest, RequestsOverlapAndEachCompletesOnItsOwn) {
    // Shared with the server's threads, which may still be in a handler
    // when the test ends.
    struct Order {
        std::mutex mutex;
        std::condition_variable fastServed;
        bool fastDone = false;
    };
    auto order = std::make_shared<Order>();
    server.routes().Get("/slow", [order](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(order->mutex);
        // Answers only once the later request has been served.
        bool released = order->fastServed.wait_for(lock, std::chrono::seconds(10), [&] { return order->fastDone; });
        res.set_content(released ? "slow" : "serialised", "text/plain");
    });
    server.routes().Get("/fast", [order](const httplib::Request&, httplib::Response& res) {
        res.set_content("fast", "text/plain");
        std::lock_guard lock(order->mutex);
        order->fastDone = true;
        order->fastServed.notify_all();
    });
    server.start();
    std::vector<std::string> bodies;
    HttpClient::shared().send(HttpRequest::get(server.url("/slow")),
                              [&](HttpResult r) { bodies.push_back(r.response ? r.response->body : "error"); });
    HttpClient::shared().send(HttpRequest::get(server.url("/fast")),
                              [&](HttpResult r) { bodies.push_back(r.response ? r.response->body : "error"); });
    ASSERT_TRUE(RunLoop::main().settle(20));
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(HttpClientTest, CookiesAreKeptAndSentBack) {
    std::string cookieSeen;
    server.routes().Get("/login", [](const httplib::Request&, httplib::Response& res) {
        // The server sends no Domain, so the cookie is stored for the server's host, 127.0.0.1.
        res.set_header("Set-Cookie", "vorn_baseinfo=abc123; Path=/; HttpOnly");
        res.set_content("{}", "application/json");
    });
    server.routes().Get("/page", [&](const httplib::Request& req, httplib::Response& res) {
        cookieSeen = req.get_header_value("Cookie");
        res.set_content("ok", "text/html");
    });
    server.start();
    ASSERT_TRUE(exchange(HttpRequest::get(server.url("/login"))).succeeded());
    auto stored = CookieStorage::shared().cookies();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "vorn_baseinfo");
    EXPECT_EQ(stored[0].domain, "127.0.0.1");
    EXPECT_TRUE(stored[0].httpOnly);

    exchange(HttpRequest::get(server.url("/page")));
    EXPECT_EQ(cookieSeen, "vorn_baseinfo=abc123");

    HttpRequest without = HttpRequest::get(server.url("/page"));
    // With cookies turned off the request carries no Cookie header, which the server reads as "".
    without.useCookies = false;
    exchange(without);
    EXPECT_EQ(cookieSeen, "");
}

TEST_F(HttpClientTest, RedirectsFollowWithCookiesAndPostBecomesGet) {
    std::string targetMethod, targetCookie, targetType = "unset";
    // A 302 from a form POST that also sets a cookie. The follow-up must be a GET carrying that
    // cookie and neither the body nor its Content-Type.
    server.routes().Post("/go", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "/target?x=1");
        res.set_header("Set-Cookie", "step=one");
    });
    server.routes().Get("/target", [&](const httplib::Request& req, httplib::Response& res) {
        targetMethod = req.method;
        targetCookie = req.get_header_value("Cookie");
        targetType = req.get_header_value("Content-Type");
        res.set_content("{\"arrived\":true}", "application/json");
    });
    server.routes().Get("/loop", [](const httplib::Request&, httplib::Response& res) {
        // Redirects to itself, so following never ends until the client gives up with
        // TooManyRedirects.
        res.status = 302;
        res.set_header("Location", "/loop");
    });
    server.start();
    JsonReply reply = exchangeJson(HttpRequest::formPost(server.url("/go"), {{"a", "1"}}));
    ASSERT_FALSE(reply.error) << reply.error->description;
    EXPECT_EQ(json::write(*reply.json), "{\"arrived\":true}");
    // The response records the final address, not the one first requested.
    EXPECT_EQ(reply.response->url, server.url("/target?x=1"));
    EXPECT_EQ(targetMethod, "GET");
    EXPECT_EQ(targetType, "");  // the form's type went with its body
    EXPECT_EQ(targetCookie, "step=one");

    // The log keeps each request as it went out: the form post, then the get it became.
    auto sent = HttpClient::shared().sentRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].url, server.url("/go"));
    EXPECT_EQ(sent[0].body, "a=1");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent[1].method, "GET");
    EXPECT_EQ(sent[1].url, server.url("/target?x=1"));
    EXPECT_FALSE(sent[1].header("Content-Type"));

    auto endless = exchange(HttpRequest::get(server.url("/loop")));
    ASSERT_TRUE(endless.error);
    EXPECT_EQ(endless.error->kind, HttpError::Kind::TooManyRedirects);
}

TEST_F(HttpClientTest, ACancelledRequestNeverCompletes) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    // Holds its reply until the test releases it, so the cancel surely lands before any reply can
    // come.
    server.routes().Get("/held", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex);
        released.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
        res.set_content("late", "text/plain");
    });
    server.start();
    bool completed = false;
    auto id = HttpClient::shared().send(HttpRequest::get(server.url("/held")), [&](HttpResult) { completed = true; });
    HttpClient::shared().cancel(id);
    EXPECT_TRUE(RunLoop::main().settle(20));
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    // Released after the loop has settled, so a reply the cancel failed to stop would still have
    // had its chance. The server then stops with the handler let go.
    released.notify_all();
    server.stop();
    EXPECT_FALSE(completed);
}

TEST_F(HttpClientTest, SentRequestsAreRecordedWithTheirHeaders) {
    server.routes().Get("/r", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("User-Agent"), "text/plain");
    });
    server.start();
    // The default agent goes into a request that has none of its own; one the request sets wins.
    HttpClient::shared().setDefaultUserAgent("TestAgent/2");
    auto plain = exchange(HttpRequest::get(server.url("/r")));
    HttpRequest own = HttpRequest::get(server.url("/r"));
    own.setHeader("User-Agent", "Page pelvar");
    auto custom = exchange(own);
    // The default is put back before the checks, so an assertion failing below cannot leave the
    // test agent for later tests.
    HttpClient::shared().setDefaultUserAgent("Pelvar/1.0 (Linux)");
    EXPECT_EQ(plain.response->body, "TestAgent/2");
    EXPECT_EQ(custom.response->body, "Page pelvar");
    auto sent = HttpClient::shared().sentRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].header("User-Agent"), "Page pelvar");
}

TEST_F(HttpClientTest, EachRequestSendsItsOwnHeadersOnAKeptHandle) {
    // Written by the server's threads, read by the test.
    struct Seen {
        std::mutex mutex;
        std::vector<std::string> headers;
    };
    auto seen = std::make_shared<Seen>();
    server.routes().Get("/h", [seen](const httplib::Request& req, httplib::Response& res) {
        std::string headers;
        for (const char* name : {"X-One", "X-Two"}) {
            headers += std::string(name) + (req.has_header(name) ? "=" + req.get_header_value(name) : "-") + " ";
        }
        {
            std::lock_guard lock(seen->mutex);
            seen->headers.push_back(headers);
        }
        res.set_content("{}", "application/json");
    });
    server.start();
    // Run in this order on one kept connection. Each request must carry only its own headers: the
    // fifth drops X-One although the one before sent it, and the sixth's longer value replaces
    // "b".
    const std::vector<HttpHeaders> cases = {
        {{"X-One", "1"}},
        {{"X-One", "1"}},                    // the same again
        {{"X-One", "2"}},                    // another value
        {{"X-One", "2"}, {"X-Two", "b"}},    // one more
        {{"X-Two", "b"}},                    // one fewer
        {{"X-Two", "bb"}},                   // a longer value
        {},
    };
    const std::vector<std::string> expected = {
        "X-One=1 X-Two- ", "X-One=1 X-Two- ",  "X-One=2 X-Two- ",  "X-One=2 X-Two=b ",
        "X-One- X-Two=b ", "X-One- X-Two=bb ", "X-One- X-Two- ",
    };
    for (const auto& headers : cases) {
        HttpRequest request = HttpRequest::get(server.url("/h"));
        request.headers = headers;
        ASSERT_TRUE(exchange(std::move(request)).succeeded());
    }
    std::lock_guard lock(seen->mutex);
    EXPECT_EQ(seen->headers, expected);
}

struct AddressCase {
    std::string address;  // a path after "http://127.0.0.1:PORT", or a whole address
    std::string seen;     // the Host header and the request target the server saw; "" where it is refused
};

TEST_F(HttpClientTest, EachRequestGoesToItsOwnAddressOnAKeptHandle) {
    // Written by the server's threads, read by the test.
    struct Seen {
        std::mutex mutex;
        std::vector<std::string> requests;
    };
    auto seen = std::make_shared<Seen>();
    // The pattern matches every path, so each request that reaches the server records its Host
    // header and target.
    server.routes().Get(".*", [seen](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(seen->mutex);
        seen->requests.push_back(req.get_header_value("Host") + " " + req.target);
        res.set_content("{}", "application/json");
    });
    server.start();
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    // Dot segments are resolved and the fragment is not sent. Percent-escapes go out as written. A
    // space in the path, or an unclosed "[", is refused before sending. The scheme's case is
    // ignored, an address without a scheme is taken as http, and a missing path becomes "/".
    const std::vector<AddressCase> cases = {
        {"/a", host + " /a"},
        {"/a", host + " /a"},  // the same again
        {"/b?x=1", host + " /b?x=1"},
        {"/b?x=2", host + " /b?x=2"},
        {"/b", host + " /b"},
        {"/a?", host + " /a?"},
        {"/c/../d/./e", host + " /d/e"},
        {"/f#part", host + " /f"},
        {"/g?q=%41%20b&r", host + " /g?q=%41%20b&r"},
        {"/h%2Fi", host + " /h%2Fi"},
        {"/j k", ""},
        {"/a", host + " /a"},  // after a refused address
        {"HTTP://" + host + "/UP", host + " /UP"},
        {host + "/guessed", host + " /guessed"},
        {"http://" + host, host + " /"},
        {"http://[::1", ""},
        {"/a", host + " /a"},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Paths starting with "/" get the server's prefix; the rest are used as whole addresses.
        HttpResult result = exchange(HttpRequest::get(c.address.starts_with('/') ? server.url(c.address) : c.address));
        if (c.seen.empty()) {
            ASSERT_TRUE(result.error);
            EXPECT_EQ(result.error->kind, HttpError::Kind::Other);
            EXPECT_EQ(result.error->description, "未能完成该操作。");
            EXPECT_FALSE(result.error->detail.empty());
        } else {
            EXPECT_TRUE(result.succeeded()) << (result.error ? result.error->description : "");
            // Only accepted addresses join the expected list, so the final comparison also proves
            // refused ones never reached the server.
            expected.push_back(c.seen);
        }
    }
    std::lock_guard lock(seen->mutex);
    EXPECT_EQ(seen->requests, expected);
}

TEST_F(HttpClientTest, TimeOutIsATransportError) {
    // The handler may still be waiting when the test body ends; its state
    // lives as long as the handler does.
    struct Stall {
        std::mutex mutex;
        std::condition_variable released;
        bool release = false;
    };
    auto stall = std::make_shared<Stall>();
    server.routes().Get("/stall", [stall](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(stall->mutex);
        stall->released.wait_for(lock, std::chrono::seconds(10), [&] { return stall->release; });
        res.set_content("late", "text/plain");
    });
    server.start();
    HttpRequest request = HttpRequest::get(server.url("/stall"));
    // The 0.2-second limit runs out long before the handler's ten-second wait.
    request.timeoutSeconds = 0.2;
    auto result = exchange(request);
    {
        std::lock_guard lock(stall->mutex);
        stall->release = true;
    }
    stall->released.notify_all();
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind, HttpError::Kind::TimedOut);
}

TEST_F(HttpClientTest, WhileAReplyIsSlowTimersAndOtherWorkGoOn) {
    auto held = std::make_shared<HeldReply>();
    server.routes().Get("/slow", [held](const httplib::Request&, httplib::Response& res) {
        held->holdUntilReleased();
        res.set_content("slow", "text/plain");
    });
    // Large enough to be read off the main thread.
    std::string large = "[";
    // About 100 KB of JSON: the numbers 0 to 19999 joined by commas.
    for (int i = 0; i < 20000; ++i) large += (i ? "," : "") + std::to_string(i);
    large += "]";
    // A copy of its own: a server thread may still be in the handler when the test ends.
    server.routes().Get("/large", [large](const httplib::Request&, httplib::Response& res) {
        res.set_content(large, "application/json");
    });
    server.start();
    // Real time from here, so the timer and the waits follow the wall clock. The loop is switched
    // back to virtual at the end.
    RunLoop::resetMainReal();
    RunLoop& loop = RunLoop::main();
    std::optional<HttpResult> slow;
    HttpClient::shared().send(HttpRequest::get(server.url("/slow")), [&](HttpResult r) { slow = std::move(r); });
    bool timerFired = false, backgroundDelivered = false;
    auto timer = loop.postAfter(0.001, [&] { timerFired = true; });
    BackgroundQueue::shared().async([&loop, &backgroundDelivered] { loop.post([&] { backgroundDelivered = true; }); });
    std::optional<JsonReply> largeReply;
    HttpClient::shared().sendForJson(HttpRequest::get(server.url("/large")), defaultJsonContentTypes(),
                                     [&](JsonReply r) { largeReply = std::move(r); });
    // While /slow is held, a timer, work posted from the background queue and the large reply must
    // all be delivered. The loop keeps running instead of blocking on the slow request.
    EXPECT_TRUE(loop.settleUntil([&] { return timerFired && backgroundDelivered && largeReply; }, 20));
    EXPECT_TRUE(held->reached);
    EXPECT_FALSE(slow) << "the held reply came early";
    // Only now may /slow answer, and the next settle delivers it.
    held->release();
    EXPECT_TRUE(loop.settle(20));
    ASSERT_TRUE(slow && slow->succeeded());
    EXPECT_EQ(slow->response->body, "slow");
    ASSERT_TRUE(largeReply && largeReply->json) << (largeReply && largeReply->error ? largeReply->error->description : "");
    ASSERT_TRUE(largeReply->json->list());
    EXPECT_EQ(largeReply->json->list()->size(), 20000u);
    RunLoop::resetMainVirtual();
}

TEST_F(HttpClientTest, AReplyForAReplacedLoopIsDeliveredNowhere) {
    auto held = std::make_shared<HeldReply>();
    server.routes().Get("/held", [held](const httplib::Request&, httplib::Response& res) {
        held->holdUntilReleased();
        res.set_content("late", "text/plain");
    });
    server.routes().Get("/quick", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("quick", "text/plain");
    });
    server.start();
    bool oldDelivered = false;
    HttpClient::shared().send(HttpRequest::get(server.url("/held")), [&](HttpResult) { oldDelivered = true; });
    // The request must already be in the handler before the loop it was sent on is replaced.
    ASSERT_TRUE(RunLoop::main().settleUntil([&] { return held->reached.load(); }, 10));
    RunLoop::resetMainVirtual();  // the loop the request was sent on is gone
    held->release();
    // A fresh exchange on the new loop works while the old reply arrives. The old callback must
    // stay undelivered, and externalWork() of the new loop stays 0, with nothing counted there for
    // the old request.
    HttpResult quick = exchange(HttpRequest::get(server.url("/quick")));
    ASSERT_TRUE(quick.succeeded());
    EXPECT_EQ(quick.response->body, "quick");
    EXPECT_FALSE(oldDelivered);
    EXPECT_EQ(RunLoop::main().externalWork(), 0);
}

}  // namespace
