// The about page: the name with the version, the store rating link and the terms page.
#include "core/system_util.h"
#include "core/web/common_web_view_controller_template.h"
#include "me_fixture.h"
#include "personal/me/about_us_view_controller.h"
#include "platform/ui/application.h"

namespace pelvar::me_testing {
namespace {

// Adds helpers that reach the about page from the "me" page and tap rows on the about page.
class AboutPageTest : public MeTabTest {
protected:
    // Row 2 of section 2 on the "me" page leads here. pass() lets the push finish before the top
    // of the stack is read. The cast yields null if anything else is on top.
    std::shared_ptr<AboutUsViewController> openAbout() {
        tapRow(2, 2);
        pass();
        return std::dynamic_pointer_cast<AboutUsViewController>(topOfMe());
    }
    // Taps a row in the about page's only section, then runs pass() so whatever the tap opens is
    // in place before the caller checks it.
    void tapAboutRow(AboutUsViewController& about, long row) {
        about.tableView.lock()->tapRow({0, row});
        pass();
    }
};

TEST_F(AboutPageTest, ShowsTheNameWithTheVersionAndTwoRows) {
    auto about = openAbout();
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->hidesBottomBarWhenPushed());
    const std::string version = SystemUtil::getInstance().getOriginalVersionStr();
    ASSERT_FALSE(version.empty());
    // The label joins the name and the version with no space, so a version "2.3" gives
    // "PelvarV2.3".
    EXPECT_EQ(about->theNameLabel.lock()->text(), "PelvarV" + version);
    auto& table = *about->tableView.lock();
    ASSERT_EQ(table.numberOfRows(0), 2);
    EXPECT_EQ(table.cellForRow({0, 0})->textLabel().text(), "去评分");
    EXPECT_EQ(table.cellForRow({0, 1})->textLabel().text(), "服务条款");
    // Only the second row's height is checked; it is the same 45 points as the rows on the "me"
    // page.
    EXPECT_EQ(table.rectForRow({0, 1}).height(), 45);
}

TEST_F(AboutPageTest, RatingOpensTheStorePageOfTheApplication) {
    auto about = openAbout();
    ASSERT_TRUE(about);
    // Counting before the tap keeps URLs opened by earlier steps out of the check, so exactly one
    // new URL must appear.
    const auto before = platform::Application::shared().openedURLs().size();
    tapAboutRow(*about, 0);
    const auto& opened = platform::Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), before + 1);
    EXPECT_EQ(opened.back(), kStoreRatingAddress);
    EXPECT_TRUE(opened.back().starts_with("itms-apps://"));
    EXPECT_NE(opened.back().find("/app/id"), std::string::npos);
    // Opening the store leaves the about page on top; nothing is pushed onto the navigation stack.
    EXPECT_EQ(topOfMe(), about);
}

TEST_F(AboutPageTest, TermsOpenInTheWebPageTemplate) {
    auto about = openAbout();
    ASSERT_TRUE(about);
    tapAboutRow(*about, 1);
    auto terms = std::dynamic_pointer_cast<CommonWebViewControllerTemplate>(topOfMe());
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->title(), "服务条款");
    // The terms address comes from the current settings' content address, so it follows whichever
    // service the settings name.
    EXPECT_EQ(terms->url, Settings::current().contentAddress("/statement/agreement"));
    EXPECT_TRUE(terms->hidesBottomBarWhenPushed());
}

}  // namespace
}  // namespace pelvar::me_testing
