// The article page's link commands: which links command what, from which
// pages, the share command's contents and the enlarged image's address.

#include <gtest/gtest.h>

#include "core/settings.h"
#include "earning/article_page/page_link_command.h"
#include "platform/base/instance_registry.h"
#include "platform/base/text.h"

namespace pelvar {
namespace {

// Builds a share-command href from `json`, percent-encoded as an article page would carry it.
std::string shareLink(const std::string& json) { return "wemprotocol://share?" + platform::percentEncode(json); }

// Expected command for one link, first tapped on an operator page and then on any other page.
struct LinkCase {
    std::string url;
    PageLinkCommand fromOperator;
    PageLinkCommand fromOtherPage;
};

// The cases show the order of tests on the decoded address. Share is matched before login, so a
// share command whose JSON mentions user/login is still Share. A fully encoded
// "wemprotocol%3A%2F%2Fshare%3F" is Share, and "user%2Flogin" is Login. Login is matched before
// the enlarged image. "WEMPROTOCOL" in capitals matches no command and only loads from an operator
// page. The %FF%FE escapes keep "user/login" from matching, and "share?%FF" is dropped everywhere.
TEST(PageLinkCommandTest, LinksAreTestedInOrderOnTheDecodedAddress) {
    using C = PageLinkCommand;
    const std::vector<LinkCase> cases{
        {shareLink(R"({"id":"1"})"), C::Share, C::Drop},
        {"wemprotocol://share?%7B%22a%22%3A%22user/login%22%7D", C::Share, C::Drop},
        {"wemprotocol%3A%2F%2Fshare%3F%7B%7D", C::Share, C::Drop},
        // An ordinary page about sharing loads.
        {"http://content.test/share/tips.html", C::Load, C::Load},
        {"http://content.test/read/1?from=share", C::Load, C::Load},
        {"http://account.test/api/user/login?back=1", C::Login, C::Load},
        {"http://account.test/api/user%2Flogin", C::Login, C::Load},
        {"wemprotocol://img_to_big?http://content.test/i.jpg", C::EnlargedImage, C::Drop},
        {"http://content.test/img_to_big?http://content.test/i.jpg", C::EnlargedImage, C::Load},
        {"wemprotocol://kefu", C::CustomerService, C::Drop},
        {"WEMPROTOCOL://kefu", C::Load, C::Drop},
        {"wemprotocol://other", C::Load, C::Drop},
        {"http://content.test/page?user/login&img_to_big", C::Login, C::Load},
        {"http://content.test/a%FF%FEuser/login", C::Load, C::Load},
        {"wemprotocol://share?%FF", C::Drop, C::Drop},
    };
    for (const auto& c : cases) {
        // `true` marks a link on an operator page. Other pages drop every command link but still
        // load ordinary ones, so login and enlarged-image paths on http simply load there.
        EXPECT_EQ(classifyPageLink(c.url, true), c.fromOperator) << c.url;
        EXPECT_EQ(classifyPageLink(c.url, false), c.fromOtherPage) << c.url;
    }
}

TEST(PageLinkCommandTest, OperatorOriginsAreServicesAndTheSetting) {
    // Clears registered instances so settings from earlier tests do not leak into the origins.
    platform::InstanceRegistry::resetAll();
    Settings settings;
    settings.accountService = "http://account.test:8080";
    settings.contentService = "https://Content.Test";
    settings.values["operator_hosts"] =
        platform::Value(platform::List{"Pages.Test", "https://cdn.test:8443/any/path", "ftp://files.test", ""});
    Settings::setCurrent(settings);
    const auto origins = operatorOrigins();
    EXPECT_EQ(origins, (std::set<std::string>{"http://account.test:8080", "https://content.test:443",
                                              "http://pages.test:80", "https://pages.test:443",
                                              "https://cdn.test:8443"}));
    struct Case {
        const char* page;
        bool operatorPage;
    };
    // A page matches only on the same scheme, host and port. Host letter case is ignored and an
    // omitted port means the scheme's default. A host that merely starts with an operator host, or
    // one named in a query, does not match.
    for (const Case& c : {Case{"http://account.test:8080/statement/about", true},
                          Case{"https://content.test/read/1", true},
                          Case{"https://CONTENT.test:443/read/1", true},
                          Case{"http://pages.test/x", true},
                          Case{"https://pages.test/x", true},
                          Case{"https://cdn.test:8443/img", true},
                          // The operator's hosts under another port or scheme are other origins.
                          Case{"http://account.test:8081/statement/about", false},
                          Case{"http://account.test/statement/about", false},
                          Case{"http://content.test/read/1", false},
                          Case{"https://content.test:8443/read/1", false},
                          Case{"https://pages.test:444/x", false},
                          Case{"http://cdn.test:8443/img", false},
                          Case{"http://content.test.evil.example/read/1", false},
                          Case{"http://evil.example/?u=https://content.test/", false},
                          Case{"", false},
                          Case{"file:///content.test", false},
                          Case{"ftp://files.test/", false}}) {
        EXPECT_EQ(isOperatorPage(c.page, origins), c.operatorPage) << c.page;
    }
}

TEST(PageLinkCommandTest, ShareCommandBuildsContentAndPlatforms) {
    // "intro" becomes detail, "image" becomes img, and "token" is appended to "link". Flags
    // 1:0:1:0:1 give three platforms, and the % in the intro is kept as text.
    auto command = parseShareCommand(
        R"(wemprotocol://share?{"title":"T","intro":"I 100%","image":"http://c.test/i.jpg","link":"http://c.test/r/5?u=","token":"ab12","id":"5","share":"1:0:1:0:1"})");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->content.title, "T");
    EXPECT_EQ(command->content.detail, "I 100%");
    EXPECT_EQ(command->content.img, "http://c.test/i.jpg");
    EXPECT_EQ(command->content.link, "http://c.test/r/5?u=ab12");
    EXPECT_EQ(command->content.id, "5");
    EXPECT_EQ(command->platforms, (std::vector<std::string>{"微信朋友", "QQ好友", "微博"}));

    // A numeric id of 7 becomes "7", an empty token leaves the link unchanged, and a missing
    // "share" key gives no platforms.
    auto bare = parseShareCommand(R"(wemprotocol://share?{"title":"T","intro":"","image":"","link":"http://c.test/r/5","token":"","id":7})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->content.link, "http://c.test/r/5");
    EXPECT_EQ(bare->content.id, "7");
    EXPECT_TRUE(bare->platforms.empty());
}

TEST(PageLinkCommandTest, IncompleteShareCommandsGiveNothing) {
    // In order: not JSON, an array, a missing title, a missing token, a null link, and an object
    // id. Each gives nothing.
    for (const char* text : {
             "wemprotocol://share?not json",
             "wemprotocol://share?[1,2]",
             R"(wemprotocol://share?{"intro":"","image":"","link":"l","token":"","id":"1"})",
             R"(wemprotocol://share?{"title":"T","intro":"","image":"","link":"l","id":"1"})",
             R"(wemprotocol://share?{"title":"T","intro":"","image":"","link":null,"token":"","id":"1"})",
             R"(wemprotocol://share?{"title":"T","intro":"","image":"","link":"l","token":"","id":{"x":1}})",
         }) {
        EXPECT_FALSE(parseShareCommand(text)) << text;
    }
}

TEST(PageLinkCommandTest, PlatformFlags) {
    struct Case {
        const char* flags;
        std::vector<std::string> platforms;
    };
    // Only the first five flags count, each standing for one platform in a fixed order, and a
    // platform is chosen only by exactly "1". In " 1:yes:01:1 :1" only the fifth qualifies, so the
    // result is 微博. Flags beyond the fifth are ignored.
    for (const auto& c : std::vector<Case>{
             {"1:1:1:1:1", {"微信朋友", "微信朋友圈", "QQ好友", "QQ空间", "微博"}},
             {"1:0:1", {"微信朋友", "QQ好友"}},
             {"0:0:0:0:0:1", {}},
             {"1:1:0:0:1:1:1", {"微信朋友", "微信朋友圈", "微博"}},
             {" 1:yes:01:1 :1", {"微博"}},
             {"", {}},
         }) {
        EXPECT_EQ(platformsFromShareFlags(c.flags), c.platforms) << c.flags;
    }
}

TEST(PageLinkCommandTest, EnlargedImageAddressIsCutFromRawAddress) {
    struct Case {
        const char* url;
        std::optional<std::string> address;
    };
    // The address is cut from the raw link, so %20 stays encoded. A query after the image address
    // is cut off, as with "?w=2". Only http and https addresses are returned; a missing, empty,
    // file or javascript address gives nullopt.
    for (const auto& c : std::vector<Case>{
             {"wemprotocol://img_to_big?http://c.test/a%20b.jpg", "http://c.test/a%20b.jpg"},
             {"wemprotocol://img_to_big?https://c.test/a.jpg?w=2", "https://c.test/a.jpg"},
             {"wemprotocol://img_to_big", std::nullopt},
             {"wemprotocol://img_to_big?file:///etc/passwd", std::nullopt},
             {"wemprotocol://img_to_big?javascript:alert(1)", std::nullopt},
             {"wemprotocol://img_to_big?", std::nullopt},
         }) {
        EXPECT_EQ(enlargedImageAddress(c.url), c.address) << c.url;
    }
}

}  // namespace
}  // namespace pelvar
