// The web page template against the stand-in services: the statement and
// income pages as the application opens them, with and without a login,
// and a page the service fails to deliver.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/global_info.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "core/web/common_web_view_controller_template.h"
#include "platform/ui/finger.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_query.h"
#include "platform/ui/window.h"
#include "services/seed.h"
#include "services/services.h"
#include "tests/support/demo_login.h"
#include "tests/support/stand_in_services.h"
#include "web_screen_fixture.h"

namespace pelvar {
namespace {

// Fixed device identifier, written into the device info model in SetUp.
constexpr const char* kDevice = "v8aa0123456789abcdef0123456789ab";

class WebPagesServicesTest : public webtest::WebScreenTest {
protected:
    void SetUp() override {
        WebScreenTest::SetUp();
        // Without running services there is nothing to test, so SetUp stops here.
        ASSERT_TRUE(stand.running());
        // The settings are set before `showNavigation`, which builds the window with whatever
        // settings are current at that moment.
        Settings::setCurrent(stand.settings());
        showNavigation();
        GlobalInfo::getInstance().deviceInfoModel()->uuid = kDevice;
    }
    void TearDown() override {
        // The order is: release the services, drop the screen and the window objects, settle so
        // their pending work runs, stop the services, and only then let the base fixture clear
        // cookies.
        stand.release();
        screen.reset();
        navigation.reset();
        window.reset();
        settle();
        stand.stop();
        WebScreenTest::TearDown();
    }
    // Each call builds a fresh screen. Its address is the current settings' content address for
    // `path`. The screen is pushed without animation, and the loop is settled so the page has
    // loaded before the test looks at it.
    void open(const std::string& path) {
        screen = std::make_shared<CommonWebViewControllerTemplate>();
        screen->url = Settings::current().contentAddress(path);
        navigation->pushViewController(screen, false);
        settle();
    }
    // Substring match over each text block, so a phrase inside a longer block still counts.
    bool pageSays(const std::string& text) const {
        const auto& blocks = screen->webView->textBlocks();
        return std::any_of(blocks.begin(), blocks.end(),
                           [&](const std::string& block) { return block.find(text) != std::string::npos; });
    }
    // Logs in through the service, so later page requests carry a login cookie.
    static void logIn() { ASSERT_TRUE(test_support::logInThroughTheService()); }

    test_support::StandInServices stand;
    std::shared_ptr<CommonWebViewControllerTemplate> screen;
};

TEST_F(WebPagesServicesTest, StatementPagesShowTheirTitleAndText) {
    for (const auto& [path, title] : {std::pair{"/statement/agreement", "服务条款"},
                                      std::pair{"/statement/make_money", "赚钱攻略"},
                                      std::pair{"/statement/make_money_invitation", "邀请规则"}}) {
        open(path);
        EXPECT_EQ(screen->webView->pageTitle(), title) << path;
        EXPECT_FALSE(screen->webView->textBlocks().empty()) << path;
        EXPECT_TRUE(screen->errorLabel->isHidden()) << path;
    }
}

TEST_F(WebPagesServicesTest, IncomePagesKnowTheUserByTheCookie) {
    // The balance line appears only with the login, which the logged-out test below confirms.
    logIn();
    open("/income/cash_detail");
    EXPECT_TRUE(pageSays("余额：15.50 元"));
    // The entries a table of four columns under its header row.
    const platform::HtmlDocument& page = screen->webView->document();
    ASSERT_EQ(page.tables().size(), 1u);
    const auto& rows = page.tables()[0].rows;
    ASSERT_GT(rows.size(), 1u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.cells.size(), 4u);
        // Only the first row's cells are header cells.
        EXPECT_EQ(row.cells[0].header, &row == &rows.front());
    }
    // The header row's block is its four cell texts joined by single spaces.
    EXPECT_EQ(page.textBlocks()[*rows.front().block], "时间 类型 金额 说明");
    // The next visit of the other income page carries the cookie as well.
    open("/income/apply_recode");
    EXPECT_TRUE(pageSays("提现到微信"));
}

TEST_F(WebPagesServicesTest, LoggedOutTheIncomePageHasNoAccount) {
    open("/income/cash_detail");
    EXPECT_FALSE(pageSays("余额：15.50 元"));
    EXPECT_TRUE(screen->errorLabel->isHidden());
}

TEST_F(WebPagesServicesTest, ADroppedPageShowsTheErrorAndReloads) {
    // A single dropped delivery: the first load fails, and the reload below gets the page.
    stand.control().setFault("/statement/agreement", services::Fault::drop(1));
    open("/statement/agreement");
    EXPECT_FALSE(screen->errorLabel->isHidden());
    EXPECT_TRUE(screen->webView->isHidden());
    // Taps the visible control titled with the reload text, which is the same path a user takes.
    ASSERT_TRUE(platform::Finger::tap(*platform::findVisible(*window, "重新加载")));
    settle();
    EXPECT_TRUE(screen->errorLabel->isHidden());
    EXPECT_EQ(screen->webView->pageTitle(), "服务条款");
}

}  // namespace
}  // namespace pelvar
