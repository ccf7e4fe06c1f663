// Web pages through the shell: the page's title, text and links printed, a
// link tapped by its text as a finger on the page would.

#include <gtest/gtest.h>

#include "app/application_device.h"
#include "platform/ui/web_view.h"
#include "tests/e2e/device_fixture.h"

namespace pelvar::shell::testing {
namespace {

class PageScreen : public platform::ViewController, public platform::WebViewDelegate {
public:
    std::shared_ptr<platform::WebView> web;
    std::vector<std::string> asked;

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        web = std::make_shared<platform::WebView>(platform::Rect{0, 64, 320, 455});
        // shared_from_this needs the page to be owned by a shared_ptr, which SetUp's make_shared
        // provides.
        web->setDelegate(std::static_pointer_cast<PageScreen>(shared_from_this()));
        view()->addSubview(web);
        web->loadHTMLString(
            "<html><head><title>赚钱攻略</title></head><body><h1>怎样分享收益最高</h1>"
            "<p>每天分享三篇文章。</p><a href=\"/statement/make_money\">查看规则</a>"
            "<a href=\"/a\">更多</a><a href=\"/b\">更多</a>"
            "<a href=\"/page/invite?code=8f14e45fceea167a5a36dedd4bea2543&amp;from=wechat_timeline&amp;x=1\">邀请</a>"
            "</body></html>",
            "http://127.0.0.1:9/statement/about");
    }
    bool shouldStartLoadWithRequest(platform::WebView&, const platform::HttpRequest& request,
                                    platform::WebViewNavigationType type) override {
        // Only link taps are recorded and refused. Other navigation, such as the initial load,
        // goes ahead so the page loads.
        if (type != platform::WebViewNavigationType::LinkClicked) return true;
        asked.push_back(request.url);
        return false;  // nothing leaves the test
    }
};

class WebPageTest : public DeviceTest {
protected:
    // The page is pushed without animation, and the run loop is settled so the view loads and the
    // page is read before any test looks at the screen.
    void SetUp() override {
        DeviceTest::SetUp();
        page = std::make_shared<PageScreen>();
        formStack->pushViewController(page, false);
        platform::RunLoop::main().settle();
    }
    Outcome run(const std::string& line) {
        ParsedLine parsed = parseShellLine(line);
        // A line that does not parse becomes a failed outcome carrying the parser's message, so
        // the tests see parse and device failures alike.
        return parsed.command ? device.perform(*parsed.command) : Outcome::failed(parsed.error);
    }
    ApplicationDevice device{ApplicationDevice::Time::Virtual};
    std::shared_ptr<PageScreen> page;
};

// The web view prints its title and base address, then each text block indented, then each link
// with its text and resolved address.
TEST_F(WebPageTest, ThePagesTextAndLinksArePrinted) {
    std::string screen = device.screen();
    EXPECT_NE(screen.find("  web: 赚钱攻略 <http://127.0.0.1:9/statement/about>\n"
                          "    怎样分享收益最高\n"
                          "    每天分享三篇文章。\n"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("    link: [查看规则] http://127.0.0.1:9/statement/make_money\n"), std::string::npos)
        << screen;
    // "每天分享" is only the start of a printed line, yet expect finds it, and a link's text can also
    // be expected.
    EXPECT_TRUE(run("expect 每天分享").ok);
    EXPECT_TRUE(run("expect 查看规则").ok);
    // A long address keeps its start and end; a finger still names it whole.
    EXPECT_NE(screen.find("    link: [邀请] http://127.0.0.1:9/page/invite?code=8f14…=wechat_timeline&x=1\n"),
              std::string::npos)
        << screen;
    EXPECT_TRUE(run("tap http://127.0.0.1:9/page/invite?code=8f14e45fceea167a5a36dedd4bea2543&from=wechat_timeline&x=1").ok);
}

TEST_F(WebPageTest, ALinkIsTappedByItsTextOrAddress) {
    ASSERT_TRUE(run("tap 查看规则").ok);
    // A number after the text picks among links with that text, counted from 1. "更多 2" taps "/b",
    // and a third one does not exist, so "tap 更多 3" fails.
    ASSERT_TRUE(run("tap 更多 2").ok);
    ASSERT_TRUE(run("tap http://127.0.0.1:9/a").ok);
    // The asked list holds the resolved addresses in the order the links were tapped.
    EXPECT_EQ(page->asked, (std::vector<std::string>{"http://127.0.0.1:9/statement/make_money",
                                                      "http://127.0.0.1:9/b", "http://127.0.0.1:9/a"}));
    EXPECT_FALSE(run("tap 更多 3").ok);
}

}  // namespace
}  // namespace pelvar::shell::testing
