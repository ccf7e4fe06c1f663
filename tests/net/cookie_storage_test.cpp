/*
 * Tests the shared cookie store. Set-Cookie text is parsed against the response URL and a given
 * time, and malformed, foreign or control-character cookies are refused. For each URL the store
 * chooses which cookies go into the Cookie header by host, path, scheme and port. Same-named
 * cookies replace each other, and expiry and deletion remove them. Every test starts from a main
 * loop at virtual time 1,700,000,000 and from a registry reset that empties the store.
 */
#include <gtest/gtest.h>

#include "platform/base/instance_registry.h"
#include "platform/net/cookie_storage.h"
#include "platform/runloop/run_loop.h"

using namespace platform;

namespace {

class CookieStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed virtual now, so Max-Age expiry depends only on how far the test advances the
        // loop.
        RunLoop::resetMainVirtual(1'700'000'000.0);
        InstanceRegistry::resetAll();
    }
    CookieStorage& storage() { return CookieStorage::shared(); }
    void receive(const std::string& setCookie, const std::string& from) {
        storage().setCookiesFromResponse({setCookie}, from);
    }
    // "(none)" stands for no header at all, so it cannot be confused with an empty header value.
    std::string header(const std::string& url) { return storage().cookieHeaderForUrl(url).value_or("(none)"); }
};

TEST_F(CookieStorageTest, ParsesTheAttributesOfSetCookie) {
    auto url = *Url::parse("http://www.example.test/account/login");
    auto cookie = CookieStorage::parseSetCookie(
        " sid = v=1 ; Domain=.Example.test; Path=/account; Secure; HttpOnly; Max-Age=60", url, 1000.0);
    ASSERT_TRUE(cookie);
    EXPECT_EQ(cookie->name, "sid");
    EXPECT_EQ(cookie->value, "v=1");
    EXPECT_EQ(cookie->domain, "example.test");
    EXPECT_FALSE(cookie->hostOnly);
    EXPECT_EQ(cookie->path, "/account");
    EXPECT_TRUE(cookie->secure);
    EXPECT_TRUE(cookie->httpOnly);
    EXPECT_EQ(cookie->expires, 1060.0);

    auto plain = CookieStorage::parseSetCookie("a=b", url, 0);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->hostOnly);
    EXPECT_EQ(plain->domain, "www.example.test");
    EXPECT_EQ(plain->path, "/account");  // the address's directory
    EXPECT_FALSE(plain->expires);

    // Expires is an absolute date, so the result does not depend on the now argument of 0.
    auto dated = CookieStorage::parseSetCookie("a=b; Expires=Wed, 09 Jun 2021 10:18:14 GMT", url, 0);
    ASSERT_TRUE(dated);
    EXPECT_EQ(dated->expires, 1623233894.0);
}

TEST_F(CookieStorageTest, RefusesMalformedAndForeignCookies) {
    auto url = *Url::parse("http://www.example.test/");
    // Refused: no "=", an empty name, and a domain that is not the host or its parent on a label
    // boundary. "ample.test" ends the host's text but not at a dot.
    EXPECT_FALSE(CookieStorage::parseSetCookie("novalue", url, 0));
    EXPECT_FALSE(CookieStorage::parseSetCookie("=value", url, 0));
    EXPECT_FALSE(CookieStorage::parseSetCookie("a=b; Domain=other.test", url, 0));
    EXPECT_FALSE(CookieStorage::parseSetCookie("a=b; Domain=ample.test", url, 0));
    auto ip = *Url::parse("http://127.0.0.1:8080/");
    // For an IP address host, only the exact address is accepted as a domain.
    EXPECT_FALSE(CookieStorage::parseSetCookie("a=b; Domain=0.0.1", ip, 0));
    EXPECT_TRUE(CookieStorage::parseSetCookie("a=b; Domain=127.0.0.1", ip, 0));
}

TEST_F(CookieStorageTest, ACookieWithALineBreakIsNeverKeptNorSent) {
    // Sent back, "va\r\nX-Injected: 1" would end the Cookie header and add one.
    receive("name=va\r\nX-Injected: 1", "http://content.example/");
    // A control character in the name is refused just like the line break in the value.
    receive("na\x01me=v", "http://content.example/");
    Cookie set;
    set.name = "vorn_baseinfo";
    set.value = "abc\ndef";
    set.domain = "content.example";
    // setCookie refuses a line break too, so nothing that enters either way is stored.
    storage().setCookie(set);
    EXPECT_TRUE(storage().cookies().empty());
    EXPECT_EQ(header("http://content.example/"), "(none)");
}

TEST_F(CookieStorageTest, SendsOnlyWhatMatchesHostPathAndScheme) {
    receive("site=1; Domain=example.test; Path=/", "http://www.example.test/");
    receive("host=2; Path=/", "http://www.example.test/");
    receive("deep=3; Path=/api/user", "http://www.example.test/");
    receive("safe=4; Secure", "https://www.example.test/x");
    // Longer paths come first, then cookies in the order they were stored: deep, then site, then
    // host.
    EXPECT_EQ(header("http://www.example.test/api/user/login"), "deep=3; site=1; host=2");
    // Another subdomain gets only the Domain cookie, not the host-only one.
    EXPECT_EQ(header("http://m.example.test/api/user"), "site=1");
    // "/api/username" does not match path "/api/user" because the match must end at a "/"
    // boundary.
    EXPECT_EQ(header("http://www.example.test/api/username"), "site=1; host=2");
    // The Secure cookie, stored from https with default path "/", is sent only over https.
    EXPECT_EQ(header("https://www.example.test/"), "site=1; host=2; safe=4");
    // A host that merely starts with example.test does not match it.
    EXPECT_EQ(header("http://example.test.evil/"), "(none)");
    EXPECT_EQ(header("not an address"), "(none)");
}

TEST_F(CookieStorageTest, ACookieWithPortsGoesOnlyToThosePorts) {
    Cookie bound;
    bound.name = "bound";
    bound.value = "1";
    bound.domain = "h.test";
    // A ports list limits the cookie to those ports, whatever the scheme. A received cookie has no
    // list and goes to every port.
    bound.ports = {8081};
    storage().setCookie(bound);
    receive("any=2", "http://h.test:8081/");
    struct Case {
        const char* url;
        const char* header;
    } cases[] = {
        {"http://h.test:8081/", "bound=1; any=2"},
        {"http://h.test:8082/", "any=2"},
        {"http://h.test/", "any=2"},
        {"https://h.test:8081/", "bound=1; any=2"},
    };
    for (const Case& c : cases) EXPECT_EQ(header(c.url), c.header) << c.url;
    bound.ports = {80};
    bound.name = "default";
    storage().setCookie(bound);
    EXPECT_EQ(header("http://h.test/"), "any=2; default=1");
}

TEST_F(CookieStorageTest, ReplacesExpiresAndDeletes) {
    receive("a=1; Max-Age=10", "http://h.test/");
    // The same name, host and path replace the first value rather than adding a second cookie.
    receive("a=2; Max-Age=10", "http://h.test/");
    EXPECT_EQ(header("http://h.test/"), "a=2");
    // Eleven seconds passes the ten-second Max-Age; the expired cookie is dropped from the store,
    // not just left unsent.
    RunLoop::main().advance(11);
    EXPECT_EQ(header("http://h.test/"), "(none)");
    EXPECT_TRUE(storage().cookies().empty());

    receive("b=1", "http://h.test/");
    // Max-Age 0 deletes the b cookie already stored.
    receive("b=gone; Max-Age=0", "http://h.test/");
    EXPECT_EQ(header("http://h.test/"), "(none)");

    Cookie set{"vorn_baseinfo", "x", "h.test", "/", std::nullopt, false, false, false, {}};
    storage().setCookie(set);
    // Set directly, this cookie also reaches the subdomain sub.h.test, so it is not bound to its
    // exact host.
    EXPECT_EQ(header("http://sub.h.test/page"), "vorn_baseinfo=x");
    storage().deleteCookie(set);
    EXPECT_TRUE(storage().cookies().empty());
}

TEST_F(CookieStorageTest, ResetEmptiesTheStorage) {
    receive("a=1", "http://h.test/");
    // Resetting the registry clears the shared store, the same reset each SetUp relies on.
    InstanceRegistry::resetAll();
    EXPECT_TRUE(storage().cookies().empty());
}

}  // namespace
