// The article page: its link commands acted on from the operator's pages
// only, the share command's sheet, call-back and red packet, the login and
// the reload after it, the enlarged image.

#include <gtest/gtest.h>

#include "earning/article_page/earn_money_web_view.h"
#include "platform/base/text.h"
#include "platform/kit/photo_browser.h"
#include "platform/net/cookie_storage.h"
#include "platform/ui/web_view.h"
#include "page_server.h"
#include "share_flow_fixture.h"

namespace pelvar::testing {
namespace {

constexpr const char* kCommand =
    R"({"title":"Spring tea","intro":"Picked at dawn","image":"http://content.test/i/5.jpg",)"
    R"("link":"http://content.test/read/5?t=","token":"tok9","id":"5","share":"1:0:1:0:0"})";

// Builds the article page with five links, each tapped by its text: the share command given as
// `shareHref`, an ordinary /share/tips page, the /api/user/login path, an enlarged-image command
// whose address keeps its %20, and the customer-service command.
std::string articleHtml(const std::string& shareHref) {
    return "<title>Article</title><p>Spring tea</p>"
           "<a href='" + shareHref + "'>分享赚钱</a>"
           "<a href='/share/tips'>分享技巧</a>"
           "<a href='/api/user/login'>登录</a>"
           "<a href='wemprotocol://img_to_big?http://content.test/i/5%20a.jpg'>大图</a>"
           "<a href='wemprotocol://kefu'>客服</a>";
}

// Runs the article page in the share flow fixture's first tab and serves its pages from a
// `PageServer` of the test's own.
class ArticlePageTest : public ShareFlowTest {
protected:
    void SetUp() override {
        ShareFlowTest::SetUp();
        // The article pages come from a page server of the test's own on an
        // operator host, since the stand-in never serves pages with link
        // commands of a test's choosing; the services stay the stand-in's.
        Settings settings = Settings::current();
        // The page server's address becomes the only operator host, so its pages count as the
        // operator's and their link commands are acted on. This must be set before any page opens.
        settings.values["operator_hosts"] = platform::Value(platform::List{pages.address()});
        Settings::setCurrent(settings);
        // The share href is percent-encoded, so the page has to decode it before it can read the
        // JSON.
        pages.page("/article/5", articleHtml("wemprotocol://share?" + platform::percentEncode(kCommand)));
        pages.page("/share/tips", "<title>Tips</title><p>How to share</p><a href='/api/user/login'>登录</a>");
    }
    // Pushes the page of `address` over the first tab's screen.
    void open(const std::string& address) {
        // The page is pushed without animation. The web view must exist once the load settles; the
        // ASSERT stops the calling test when it does not.
        page = EarnMoneyWebView::withURL(address);
        screen->navigationController()->pushViewController(page, false);
        settle();
        ASSERT_TRUE(page->webView);
    }
    bool tapLink(const std::string& text) {
        // Returns whether a link with that text was found. The settle that follows lets the
        // resulting load or command finish before the caller checks.
        const bool tapped = page->webView->tapLink(text);
        settle();
        return tapped;
    }
    // Counts GETs the page server answered for `path`, used to see whether a reload happened.
    std::size_t loadsOf(const std::string& path) const { return pages.loads(path); }

    PageServer pages;
    std::shared_ptr<EarnMoneyWebView> page;
};

TEST_F(ArticlePageTest, OpensWithTheTitleAndTheTabBarHidden) {
    open(pages.address() + "/article/5");
    // The navigation title is fixed and differs from the HTML title, which the web view reports
    // separately.
    EXPECT_EQ(page->title(), "文章详情");
    EXPECT_EQ(page->webView->pageTitle(), "Article");
    EXPECT_TRUE(tabBarHidden());
}

TEST_F(ArticlePageTest, ShareCommandOpensSheetAndConfirmedShareEarns) {
    logIn();
    service.reply(kShareCallbackPath, R"({"code":"200","msg":"","data":{"ret":"0.10"}})");
    open(pages.address() + "/article/5");
    ASSERT_TRUE(tapLink("分享赚钱"));
    // A command link does not navigate, so the web view stays on the article.
    EXPECT_EQ(page->webView->currentUrl(), pages.address() + "/article/5");

    auto sheet = page->shareFlow()->sheet();
    ASSERT_TRUE(sheet);
    // Flags 1:0:1:0:0 give just these two platforms.
    EXPECT_EQ(sheet->platformsParam(), (std::vector<std::string>{"微信朋友", "QQ好友"}));
    EXPECT_EQ(sheet->dicParam(), (platform::Dictionary{{"title", "Spring tea"},
                                                       {"content", "Picked at dawn"},
                                                       {"link", "http://content.test/read/5?t=tok9"},
                                                       {"imgUrl", "http://content.test/i/5.jpg"}}));
    // Unlike the flow run from a tab screen, choosing a platform here leaves the tab bar hidden,
    // because the pushed page keeps it hidden.
    choose("QQ好友");
    EXPECT_TRUE(tabBarHidden());  // the pushed page keeps the tab bar hidden
    confirmShare();
    auto sent = service.received(kShareCallbackPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("id"), "5");
    // The uid is the demo account's because the test logged in before opening the page.
    EXPECT_EQ(sent[0]["uid"], kDemoUid);
    // The red packet appears about 0.8 s after the confirmation: it is absent at 0.79 s and
    // present at 0.81 s.
    advance(0.79);
    EXPECT_FALSE(redPacket());
    advance(0.02);
    ASSERT_TRUE(redPacket());
    EXPECT_EQ(redPacket()->amountLabel()->text(), "+ 0.10");
    // The packet's parent is the page itself, held weakly.
    EXPECT_EQ(redPacket()->parentVC().lock(), page);

    // A second confirmation reports the same article again.
    page->shareSuccessMethod();
    settle();
    ASSERT_EQ(service.received(kShareCallbackPath).size(), 2u);
    EXPECT_EQ(service.received(kShareCallbackPath)[1].at("id"), "5");
}

TEST_F(ArticlePageTest, ClosingSheetReturnsTabBarOnceThePageIsLeft) {
    open(pages.address() + "/article/5");
    ASSERT_TRUE(tapLink("分享赚钱"));
    // Closing the sheet while the page is still on screen leaves the tab bar hidden. Only leaving
    // the page brings the tab bar back.
    page->shareFlow()->sheet()->hideAlterViewForCustom();
    settle();
    EXPECT_TRUE(tabBarHidden());
    screen->navigationController()->popViewController(false);
    settle();
    EXPECT_FALSE(tabBarHidden());
}

TEST_F(ArticlePageTest, OrdinaryLinkAboutSharingLoads) {
    open(pages.address() + "/article/5");
    // A path that merely mentions sharing loads as a page and opens no sheet.
    ASSERT_TRUE(tapLink("分享技巧"));
    EXPECT_EQ(page->webView->pageTitle(), "Tips");
    EXPECT_FALSE(page->shareFlow()->sheet());
}

TEST_F(ArticlePageTest, IncompleteShareCommandIsCaughtAndIgnored) {
    // The share command with only a title cannot be parsed, so no sheet and no share model result.
    pages.page("/article/6", articleHtml("wemprotocol://share?" + platform::percentEncode(R"({"title":"x"})")));
    open(pages.address() + "/article/6");
    ASSERT_TRUE(tapLink("分享赚钱"));
    EXPECT_FALSE(page->shareFlow()->sheet());
    EXPECT_FALSE(page->currentShareInfoModel());
    EXPECT_EQ(page->webView->currentUrl(), pages.address() + "/article/6");
    // With no share model kept, a confirmation has no article to report, and no call-back is sent.
    page->shareSuccessMethod();
    settle();
    EXPECT_TRUE(service.received(kShareCallbackPath).empty());
}

TEST_F(ArticlePageTest, CommandsOfAForeignPageAreNotActedOn) {
    // The same service under another host name is no operator host.
    const std::string foreign = "http://localhost:" + pages.address().substr(pages.address().rfind(':') + 1);
    open(foreign + "/article/5");
    ASSERT_EQ(page->webView->pageTitle(), "Article");
    ASSERT_TRUE(tapLink("分享赚钱"));
    EXPECT_FALSE(page->shareFlow()->sheet());
    ASSERT_TRUE(tapLink("客服"));
    ASSERT_TRUE(tapLink("大图"));
    // Neither the customer-service nor the enlarged-image command pushed anything.
    EXPECT_EQ(page->navigationController()->topViewController(), page);
    // An ordinary link that would be a login command loads as a link.
    ASSERT_TRUE(tapLink("登录"));
    EXPECT_FALSE(tabs->presentedViewController());
    // The login path loads as an ordinary page, and no login screen is presented.
    EXPECT_EQ(page->webView->currentUrl(), foreign + "/api/user/login");
}

TEST_F(ArticlePageTest, CommandsFromAnotherPortOfTheHostIgnored) {
    PageServer neighbour;
    // A second server on the same host but another port, which is not in the operator hosts.
    ASSERT_NE(neighbour.address(), pages.address());
    neighbour.page("/article/5", articleHtml("wemprotocol://share?" + platform::percentEncode(kCommand)));
    logIn();
    open(neighbour.address() + "/article/5");
    ASSERT_EQ(page->webView->pageTitle(), "Article");
    ASSERT_TRUE(tapLink("分享赚钱"));
    EXPECT_FALSE(page->shareFlow()->sheet());
    EXPECT_FALSE(page->currentShareInfoModel());
    ASSERT_TRUE(tapLink("客服"));
    EXPECT_EQ(page->navigationController()->topViewController(), page);
    // Because the command was dropped, there is no share model, and a confirmation reports
    // nothing.
    page->shareSuccessMethod();
    settle();
    EXPECT_TRUE(service.received(kShareCallbackPath).empty());
}

TEST_F(ArticlePageTest, LoginCommandThenReloadOfTheStartAddress) {
    open(pages.address() + "/article/5");
    ASSERT_TRUE(tapLink("分享技巧"));
    // The login link is tapped from the tips page, so the later reload shows whether the start
    // address or the current page is loaded.
    ASSERT_TRUE(tapLink("登录"));
    EXPECT_TRUE(tabs->presentedViewController());
    EXPECT_EQ(page->webView->pageTitle(), "Tips");
    const auto loads = loadsOf("/article/5");
    logIn();
    // After login the page reloads its start address /article/5, not the tips page it was on. The
    // load count rises by exactly one.
    page->loginSuccess();
    settle();
    EXPECT_EQ(loadsOf("/article/5"), loads + 1);
    EXPECT_EQ(page->webView->pageTitle(), "Article");
}

TEST_F(ArticlePageTest, NeedlessLoginAndLoggedOutChatDoNothing) {
    open(pages.address() + "/article/5");
    // While logged out, the customer-service command pushes nothing.
    ASSERT_TRUE(tapLink("客服"));
    EXPECT_EQ(page->navigationController()->topViewController(), page);
    logIn();
    // Once already logged in, the login link presents nothing and the page stays on the article.
    ASSERT_TRUE(tapLink("登录"));
    EXPECT_FALSE(tabs->presentedViewController());
    EXPECT_EQ(page->webView->pageTitle(), "Article");
}

TEST_F(ArticlePageTest, EnlargedImageIsPushedWithAddressStillEncoded) {
    open(pages.address() + "/article/5");
    ASSERT_TRUE(tapLink("大图"));
    // Lets the push of the photo browser finish.
    advance(1);
    auto viewer = std::dynamic_pointer_cast<platform::PhotoBrowser>(page->navigationController()->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->title(), "图片");
    // The address is cut from the raw link, so %20 stays encoded in both the viewer and the page's
    // cached image address.
    EXPECT_EQ(viewer->url(), "http://content.test/i/5%20a.jpg");
    EXPECT_EQ(page->currentCacehImageUrl(), "http://content.test/i/5%20a.jpg");
}

}  // namespace
}  // namespace pelvar::testing
