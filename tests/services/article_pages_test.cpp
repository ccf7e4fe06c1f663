/*
 * Checks the HTML article page that the content service renders. A small scanner pulls the page's
 * links out in order and undoes attribute escaping. The share command is then percent-decoded and
 * parsed as JSON. Tests cover an anonymous reader, a logged-in reader whose cookie carries the
 * login's baseinfo, unknown article paths, and the encoding helpers whose output the page's links
 * are made of.
 */
#include "platform/base/text.h"
#include "services/html.h"
#include "services/seed.h"
#include "services_fixture.h"

using namespace services;
using namespace services::testing;

namespace {

constexpr auto kContent = ServiceKind::Content;

// Every href of a page, in order.
std::vector<std::string> links(const std::string& html) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    // Each search starts from the previous closing quote, so links come out in page order.
    while ((pos = html.find("href=\"", pos)) != std::string::npos) {
        // Skips the six characters of `href="` so the link starts right after the opening quote.
        pos += 6;
        const auto end = html.find('"', pos);
        std::string link = html.substr(pos, end - pos);
        // Undo the attribute escaping (only &amp; and &quot; can occur in these links).
        for (std::size_t at; (at = link.find("&amp;")) != std::string::npos;) link.replace(at, 5, "&");
        for (std::size_t at; (at = link.find("&quot;")) != std::string::npos;) link.replace(at, 6, "\"");
        out.push_back(link);
        // Resumes at the closing quote, which cannot begin another `href="` match.
        pos = end;
    }
    return out;
}

std::string decoded(const std::string& link) { return platform::percentDecode(link); }

class ArticlePages : public ServicesTest {};

}  // namespace

TEST_F(ArticlePages, LinksCarryEachPageCommand) {
    auto reply = page(kContent, "/article/3.html");
    ASSERT_EQ(reply.status, 200);
    // rfind at position 0 is a starts-with test, so a charset suffix on the type is allowed.
    EXPECT_EQ(reply.contentType.rfind("text/html", 0), 0u);
    const auto all = links(reply.body);
    // An anonymous reader gets exactly four links: enlarge, share, login and customer service.
    ASSERT_EQ(all.size(), 4u) << reply.body;

    // Enlarge: the image address is the raw piece after the first "?".
    EXPECT_EQ(all[0], "wemprotocol://img_to_big?" + services().contentBase() + "/images/thumb/3.jpg");

    // Share: a JSON object after the prefix, once the link is percent-decoded.
    const std::string prefix = "wemprotocol://share?";
    // The JSON in the share link is percent-encoded, so it is decoded before the prefix is
    // checked.
    const std::string share = decoded(all[1]);
    ASSERT_EQ(share.rfind(prefix, 0), 0u);
    // With a null callback and exceptions off, bad JSON yields a discarded value, which is_object
    // rejects, so a malformed command fails the assertion instead of throwing.
    auto command = nlohmann::json::parse(share.substr(prefix.size()), nullptr, false);
    ASSERT_TRUE(command.is_object()) << share;
    for (const char* key : {"title", "intro", "image", "link", "token", "id", "share"}) {
        // operator[] on a non-const json inserts null for a missing key, so an absent key also
        // fails is_string.
        EXPECT_TRUE(command[key].is_string()) << key;
    }
    EXPECT_EQ(command["id"], "3");
    EXPECT_EQ(command["share"], "1:1:1:1:1");
    EXPECT_EQ(command["token"], "");  // nobody logged in
    EXPECT_EQ(command["link"], services().contentBase() + "/read/3?from=");

    // Login, tested after "share": the login link must not contain "share".
    EXPECT_EQ(all[2], services().accountBase() + "/user/login");
    EXPECT_EQ(all[2].find("share"), std::string::npos);
    EXPECT_EQ(all[3], "wemprotocol://kefu");
    EXPECT_EQ(page(ServiceKind::Account, "/user/login").status, 200);
}

TEST_F(ArticlePages, LoggedInReaderSharesUnderOwnIdWithNoLoginLink) {
    const auto baseinfo = login(demo::kFirstPhone, demo::kFirstPassword)["baseinfo"].get<std::string>();
    // The third argument sends the baseinfo from the login reply as the page's cookie.
    auto reply = page(kContent, "/article/3.html", "vorn_baseinfo=" + baseinfo);
    const auto all = links(reply.body);
    // Three links: the login link is gone once the reader is logged in.
    ASSERT_EQ(all.size(), 3u);
    const std::string share = decoded(all[1]);
    // Parsed with exceptions on: a malformed command throws and fails the test.
    auto command = nlohmann::json::parse(share.substr(std::string("wemprotocol://share?").size()));
    EXPECT_EQ(command["token"], "10001");
    for (const auto& link : all) EXPECT_EQ(link.find("user/login"), std::string::npos);
}

TEST_F(ArticlePages, UnknownArticlesAre404) {
    // Refused in turn: an unknown id, a path without ".html", a non-numeric id, and the read page
    // of an unknown id.
    EXPECT_EQ(page(kContent, "/article/999.html").status, 404);
    EXPECT_EQ(page(kContent, "/article/3").status, 404);
    EXPECT_EQ(page(kContent, "/article/x.html").status, 404);
    EXPECT_EQ(page(kContent, "/read/999").status, 404);
}

TEST_F(ArticlePages, UrlEncodingKeepsOnlyUnreservedCharacters) {
    // Worked example: space becomes %20, "/" becomes %2F, the Chinese character becomes its three
    // UTF-8 bytes, and braces and quotes are encoded, while "-_.~" stay as they are.
    EXPECT_EQ(html::urlEncode("a b/你{\"x\"}-_.~"), "a%20b%2F%E4%BD%A0%7B%22x%22%7D-_.~");
    EXPECT_EQ(platform::percentDecode(html::urlEncode("{\"t\":\"分享 & 赚钱\"}")), "{\"t\":\"分享 & 赚钱\"}");
    // All five HTML-special characters are replaced, the apostrophe by a numeric entity.
    EXPECT_EQ(html::escape("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
}
