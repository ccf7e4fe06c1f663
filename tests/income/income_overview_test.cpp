// The income overview against the stand-in content service: the figures of
// the demo account, the login-required label, the last report kept after a
// failed request, replies of wrong types and the withdrawal entry.
#include "core/rotate_refresh_header.h"
#include "core/ui/greys.h"
#include "core/web/common_web_view_controller_template.h"
#include "earning/income/income_index_controller.h"
#include "income_fixture.h"
#include "tests/support/loop_waits.h"

using namespace pelvar;
using namespace pelvar::income_testing;

namespace {

// Adds to the income fixture the overview page, taken as the first screen of the income tab's
// navigation stack, with helpers that read its five figures, count requests by path, reopen it
// after a restart and tap the withdrawal button.
class IncomeOverviewTest : public IncomeTest {
protected:
    // Stores the navigation controller in the member so tests can push and pop over the page; the
    // cast yields null if the root screen is not an IncomeIndexController, which the first test
    // checks with ASSERT_TRUE.
    std::shared_ptr<IncomeIndexController> openOverview() {
        navigation = openIncomeTab();
        return std::dynamic_pointer_cast<IncomeIndexController>(navigation->viewControllers().front());
    }
    // The order is balance, today's income, today's bonus, yesterday's income and yesterday's
    // bonus, matched element by element against kDemoFigures.
    static std::vector<std::string> figures(const IncomeIndexController& page) {
        return {page.restCountLabel->text(), page.todayIncomeLabel->text(), page.todayBonusLabel->text(),
                page.yesterdayIncomeLabel->text(), page.yesterdayBonusLabel->text()};
    }
    // Counts every request the control recorded for the path since its last clearRequests, so
    // within one test the count keeps growing across appearances.
    std::size_t requestsTo(const std::string& path) { return control().requests(path).size(); }
    // A new process on the same data directory, the overview on screen again.
    std::shared_ptr<IncomeIndexController> restartAndOpen() {
        // Drops the old window first, then restarts the device on the same data directory and
        // shows a new window, so the page returned is built only from the records the restart
        // loaded; openOverview also reassigns navigation.
        window.reset();
        device.restart();
        window = device.show();
        return openOverview();
    }
    // Fires the button's touch-up actions as a tap would, then settles the run loop so any
    // pre-check request and its reply finish before the test reads the HUD or the alerts.
    void tapDeposit(IncomeIndexController& page) {
        page.depositButton->sendActions(platform::ControlEvent::TouchUpInside);
        settle();
    }

    // Set by openOverview and null until a test opens the page.
    std::shared_ptr<platform::NavigationController> navigation;
};

// The demo account's figures in the order figures() returns them, balance 15.50 first.
const std::vector<std::string> kDemoFigures{"15.50", "0.70", "0.08", "0.15", "0.12"};

}  // namespace

// Logged in, opening the tab sends one overview request with uid 10001; the header keeps its
// success title until half a second passes and then goes back to its idle title.
TEST_F(IncomeOverviewTest, LoggedInShowsServiceFiguresAndKeepsReport) {
    logIn();
    auto page = openOverview();
    ASSERT_TRUE(page);
    EXPECT_EQ(figures(*page), kDemoFigures);
    EXPECT_EQ(control().lastRequest("/api/income/index")->params.at("uid"), "10001");
    EXPECT_EQ(page->title(), "收入");
    EXPECT_FALSE(page->remindLabel());
    EXPECT_EQ(page->refreshHeader()->title(platform::RefreshState::Idle), "刷新成功");
    advance(0.5);
    EXPECT_EQ(page->refreshHeader()->title(platform::RefreshState::Idle), "下拉刷新");
    // The report is archived, the global slot keeps what it had.
    EXPECT_EQ(page->mod()->balance.textOr(), "15.50");
    EXPECT_FALSE(GlobalInfo::getInstance().incomeModel()->balance.text());
    // initialPersistedModels reloads the records from disk, so reading 0.12 afterwards shows the
    // reply was written to the archive and not only held by the page.
    GlobalInfo::getInstance().initialPersistedModels();
    EXPECT_EQ(GlobalInfo::getInstance().incomeModel()->yesterday_dividend.textOr(), "0.12");
    // Colours and bar buttons of the scene.
    EXPECT_EQ(page->restCountLabel->textColor(), platform::Color::rgb(223, 31, 68));
    EXPECT_EQ(page->yesterdayIncomeLabel->textColor(), pelvar::kMiddleGrey);
    EXPECT_EQ(page->depositButton->backgroundColor(), platform::Color::rgb(223, 31, 68));
    ASSERT_TRUE(page->navigationItem().leftBarButtonItem());
    ASSERT_TRUE(page->navigationItem().rightBarButtonItem());
}

// The count reaches 1 on the first appearance, 2 after a pull, and 3 after the left bar button
// pushes a web page and the pop brings the overview back on screen.
TEST_F(IncomeOverviewTest, EveryAppearanceAndEveryPullAsksAgain) {
    logIn();
    auto page = openOverview();
    EXPECT_EQ(requestsTo("/api/income/index"), 1u);
    page->refreshHeader()->beginRefreshing();
    settle();
    EXPECT_EQ(requestsTo("/api/income/index"), 2u);
    page->clickLeftBarButton();
    advance(1);
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(requestsTo("/api/income/index"), 3u);
}

TEST_F(IncomeOverviewTest, LoggedOutShowsLoginLabelAndAsksNothing) {
    auto page = openOverview();
    ASSERT_TRUE(page->remindLabel());
    EXPECT_EQ(page->remindLabel()->text(), kIncomeLoginRequiredText);
    EXPECT_TRUE(page->remindLabel()->superview() == page->view());
    EXPECT_EQ(page->remindLabel()->frame().size.width, 200);
    EXPECT_EQ(requestsTo("/api/income/index"), 0u);
    // The login was cancelled: the content goes.
    page->loginCancel();
    // After a cancelled login every subview of the page is hidden; a later login shows the scroll
    // view again and hides the label, and leaving the page releases the label.
    for (const auto& subview : page->view()->subviews()) EXPECT_TRUE(subview->isHidden());
    logIn();
    page->loginSuccess();
    EXPECT_FALSE(page->screllView->isHidden());
    EXPECT_TRUE(page->remindLabel()->isHidden());
    // Leaving drops the label.
    page->clickLeftBarButton();
    advance(1);
    EXPECT_FALSE(page->remindLabel());
}

TEST_F(IncomeOverviewTest, FailedRequestShowsLastArchivedReport) {
    logIn();
    auto page = openOverview();
    ASSERT_EQ(figures(*page), kDemoFigures);
    auto& global = GlobalInfo::getInstance();
    // Notifications read a moment ago: the flags were saved raised and are
    // cleared in memory only, as the lists leave them.
    auto flags = global.notificationViewModel();
    // The flags are saved raised and then lowered only in memory, so the failure path could only
    // bring them back up by reloading from disk.
    flags->setMessageBadge(true);
    flags->setChatBadge(true);
    global.persistModel(flags);
    flags->setMessageBadge(false);
    flags->setChatBadge(false);
    // A changed pre-check record not saved yet.
    auto apply = std::make_shared<ApplyModel>();
    apply->balance = "15.50";
    global.setApplyModel(apply);
    global.persistModel(apply);
    apply->balance = "5.50";
    const auto user = global.userModel();
    const auto columns = global.earnMoneyArticleTypeListModel();

    // Four failure kinds are tried in turn: HTTP 500, a dropped connection, a non-JSON body and
    // reply code 503; each shows the failure HUD and header title while the figures stay at the
    // demo values.
    for (auto fault : {services::Fault::httpStatus(500), services::Fault::drop(), services::Fault::nonJson(),
                       services::Fault::replyCode(503, "维护中")}) {
        control().setFault("/api/income/index", fault);
        page->startHttpRequestOfUserCount();
        settle();
        EXPECT_EQ(hud().text(), kRequestFailedText);
        EXPECT_EQ(page->refreshHeader()->title(platform::RefreshState::Idle), "刷新失败");
        EXPECT_EQ(figures(*page), kDemoFigures);
    }
    // Only the report came back from its archive; the rest is as it was.
    EXPECT_EQ(global.incomeModel()->balance.textOr(), "15.50");
    // Pointer comparisons show no global model object was replaced, and the field checks show none
    // of their saved values were reloaded either.
    EXPECT_EQ(global.notificationViewModel(), flags);
    EXPECT_FALSE(flags->messageBadge);
    EXPECT_FALSE(flags->chatBadge);
    EXPECT_EQ(global.applyModel(), apply);
    EXPECT_EQ(apply->balance.textOr(), "5.50");
    EXPECT_EQ(global.userModel(), user);
    EXPECT_EQ(global.earnMoneyArticleTypeListModel(), columns);

    // The records saved when the application resigns keep the flags down
    // across a restart, and the report shows without a service.
    global.persistModels();
    control().clearFaults();
    // Port 1 on the loopback address becomes the content service before the restart, so the
    // figures shown afterwards come from the archive.
    auto settings = Settings::current();
    settings.contentService = "http://127.0.0.1:1";
    Settings::setCurrent(settings);
    page = restartAndOpen();
    EXPECT_EQ(figures(*page), kDemoFigures);
    EXPECT_FALSE(GlobalInfo::getInstance().notificationViewModel()->messageBadge);
    EXPECT_FALSE(GlobalInfo::getInstance().notificationViewModel()->chatBadge);
    EXPECT_EQ(GlobalInfo::getInstance().applyModel()->balance.textOr(), "5.50");
}

// With no archived report yet, the failed first request leaves all five labels empty and shows the
// failure HUD.
TEST_F(IncomeOverviewTest, FailureOnAFreshInstallShowsEmptyFigures) {
    logIn();
    control().setFault("/api/income/index", services::Fault::replyCode(503, "维护中"));
    auto page = openOverview();
    EXPECT_EQ(figures(*page), std::vector<std::string>(5, ""));
    EXPECT_EQ(hud().text(), kRequestFailedText);
}

// A numeric balance of 12.5 shows as "12.5", the string "x" shows as it is, and the object and the
// list each leave their label empty.
TEST_F(IncomeOverviewTest, RepliesOfWrongTypes) {
    logIn();
    auto page = openOverview();
    // Numbers show as their decimal text; an object or a list shows nothing.
    control().setFault("/api/income/index",
                       services::Fault::envelope(R"({"code":200,"data":{"balance":12.5,"today_harvest":{"a":1},)"
                                                 R"("yesterday_harvest":[1],"today_dividend":"x"}})",
                                                 1));
    page->startHttpRequestOfUserCount();
    settle();
    EXPECT_EQ(figures(*page), (std::vector<std::string>{"12.5", "", "x", "", ""}));
    // A success without a report object keeps the figures shown.
    for (const char* reply : {R"({"code":200})", R"({"code":200,"data":"15"})", R"([1,2])"}) {
        // Code only, data as a string, and a top-level array each leave the balance label at 12.5,
        // and the HUD ends with the failure text.
        control().setFault("/api/income/index", services::Fault::envelope(reply, 1));
        page->startHttpRequestOfUserCount();
        settle();
        EXPECT_EQ(page->restCountLabel->text(), "12.5") << reply;
    }
    EXPECT_EQ(hud().text(), kRequestFailedText);
}

// The threshold is read from the balance label's text: 9.99 is 0.01 short, empty or non-numeric
// text counts as nothing so 10.00 is missing, and 10 or 10.00 sends one pre-check and shows an
// alert.
TEST_F(IncomeOverviewTest, TheWithdrawalNeedsTenYuan) {
    logIn();
    auto page = openOverview();
    control().clearRequests();
    struct Case {
        const char* balance;
        const char* message;  // none: the pre-check is sent
    };
    for (const Case& c : {Case{"9.99", "再赚够0.01元就可以提现啦，加油哦"}, Case{"", "再赚够10.00元就可以提现啦，加油哦"},
                          Case{"abc", "再赚够10.00元就可以提现啦，加油哦"}, Case{"10", nullptr},
                          Case{"10.00", nullptr}}) {
        // The HUD, the alerts and the request log are reset for each case, so each case's checks
        // see only its own tap.
        hud().reset();
        platform::AlertView::closeAll();
        control().clearRequests();
        page->restCountLabel->setText(c.balance);
        tapDeposit(*page);
        if (c.message) {
            EXPECT_EQ(hud().text(), c.message) << c.balance;
            EXPECT_EQ(requestsTo("/api/income/apply_before"), 0u) << c.balance;
        } else {
            EXPECT_EQ(requestsTo("/api/income/apply_before"), 1u) << c.balance;
            EXPECT_TRUE(platform::AlertView::frontmost()) << c.balance;
        }
    }
}

// A successful pre-check stores one ApplyModel shared by the page and the global state, with
// balance 15.50, WeChat bound and four apply types, and the sheet offers two pay buttons and a
// cancel button.
TEST_F(IncomeOverviewTest, ThePrecheckIsKeptAndOffersTheTwoPayTypes) {
    logIn();
    auto page = openOverview();
    tapDeposit(*page);
    auto sheet = std::dynamic_pointer_cast<platform::ActionSheet>(platform::AlertView::frontmost());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"微信红包提现", "支付宝提现（手续费1元）", "取消"}));
    auto apply = GlobalInfo::getInstance().applyModel();
    EXPECT_EQ(apply, page->applyModel());
    EXPECT_EQ(apply->balance.textOr(), "15.50");
    EXPECT_EQ(apply->is_bind_wechat.textOr(), "1");
    ASSERT_TRUE(apply->apply_money_type.list());
    EXPECT_EQ(apply->apply_money_type.list()->size(), 4u);
    // Saved before the sheet shows.
    GlobalInfo::getInstance().initialPersistedModels();
    // The record reloaded from disk already has is_bind_alipay "0", so it was persisted by the
    // time the sheet appeared.
    EXPECT_EQ(GlobalInfo::getInstance().applyModel()->is_bind_alipay.textOr(), "0");
    // Cancel opens nothing.
    sheet->tapButton("取消");
    // Cancelling leaves one screen on the navigation stack.
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// A dropped connection, reply code 400 and a 200 without data each show the network text and open
// no alert; the global apply record stays the same object and the page keeps none.
TEST_F(IncomeOverviewTest, FailedPrecheckShowsItsTextAndKeepsRecord) {
    logIn();
    auto page = openOverview();
    auto before = GlobalInfo::getInstance().applyModel();
    for (auto fault : {services::Fault::drop(1), services::Fault::replyCode(400, "参数错误", 1),
                       services::Fault::envelope(R"({"code":200,"msg":"no data"})", 1)}) {
        control().setFault("/api/income/apply_before", fault);
        hud().reset();
        tapDeposit(*page);
        EXPECT_EQ(hud().text(), "请检查网络连接");
        EXPECT_FALSE(platform::AlertView::frontmost());
        EXPECT_EQ(GlobalInfo::getInstance().applyModel(), before);
        EXPECT_FALSE(page->applyModel());
    }
}

// The hold keeps the first pre-check open while runUntilHeld runs the loop until it reaches the
// service.
TEST_F(IncomeOverviewTest, QuickSecondTapSendsNoSecondPrecheck) {
    logIn();
    auto page = openOverview();
    control().setFault("/api/income/apply_before", services::Fault::hold(1));
    page->depositButton->sendActions(platform::ControlEvent::TouchUpInside);
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/income/apply_before"));
    EXPECT_TRUE(page->isPrecheckUnderWay());
    // This tap comes while the first pre-check is under way and sends nothing, so after the
    // release there is one request, one alert and the flag is down.
    page->depositButton->sendActions(platform::ControlEvent::TouchUpInside);
    control().releaseHeld("/api/income/apply_before");
    settle();
    EXPECT_EQ(requestsTo("/api/income/apply_before"), 1u);
    EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
    EXPECT_FALSE(page->isPrecheckUnderWay());
}

// The pre-check is held while another controller is pushed over the page; its answer is stored on
// the page and globally but opens no sheet, and back on the page a new tap sends a second request
// and opens the sheet.
TEST_F(IncomeOverviewTest, PrecheckAnsweredElsewhereShowsNoSheet) {
    logIn();
    auto page = openOverview();
    control().setFault("/api/income/apply_before", services::Fault::hold(1));
    page->depositButton->sendActions(platform::ControlEvent::TouchUpInside);
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/income/apply_before"));
    // The user has gone on to another screen before the answer.
    auto elsewhere = std::make_shared<platform::ViewController>();
    navigation->pushViewController(elsewhere, false);
    // Lets the push finish while the request stays held, so the page is already off screen when
    // the answer arrives.
    ASSERT_TRUE(test_support::settleBesideHeld());
    ASSERT_FALSE(page->isOnScreen());
    control().releaseHeld("/api/income/apply_before");
    settle();
    EXPECT_FALSE(platform::AlertView::frontmost());
    EXPECT_EQ(navigation->topViewController(), elsewhere);
    // What the service answered is kept for the forms.
    auto apply = GlobalInfo::getInstance().applyModel();
    ASSERT_TRUE(apply);
    EXPECT_EQ(apply->balance.textOr(), "15.50");
    EXPECT_EQ(page->applyModel(), apply);
    // Back on the page, a tap asks again and the sheet opens there.
    navigation->popViewController(false);
    settle();
    tapDeposit(*page);
    EXPECT_TRUE(platform::AlertView::frontmost());
    EXPECT_EQ(requestsTo("/api/income/apply_before"), 2u);
}

// Each button pushes a CommonWebViewControllerTemplate with its own title and the content address
// Settings builds from the path, hiding the tab bar; popping after each case keeps the stack at
// two.
TEST_F(IncomeOverviewTest, PageButtonsOpenWebPagesWithoutTheTabBar) {
    logIn();
    auto page = openOverview();
    struct Case {
        std::function<void()> tap;
        const char* title;
        const char* path;
    };
    const Case cases[] = {
        {[&] { page->clickLeftBarButton(); }, "赚钱攻略", "/statement/make_money"},
        {[&] { page->incomeDetail->sendActions(platform::ControlEvent::TouchUpInside); }, "收入明细",
         "/income/cash_detail"},
        {[&] { page->incomeRecord->sendActions(platform::ControlEvent::TouchUpInside); }, "提现记录",
         "/income/apply_recode"},
    };
    for (const auto& c : cases) {
        c.tap();
        advance(1);
        ASSERT_EQ(navigation->viewControllers().size(), 2u) << c.title;
        auto web = std::dynamic_pointer_cast<CommonWebViewControllerTemplate>(navigation->viewControllers().back());
        ASSERT_TRUE(web) << c.title;
        EXPECT_EQ(web->title(), c.title);
        EXPECT_EQ(web->url, Settings::current().contentAddress(c.path));
        EXPECT_TRUE(web->hidesBottomBarWhenPushed());
        navigation->popViewController(false);
        settle();
    }
}

TEST_F(IncomeOverviewTest, LargerPhonesScaleTheLayoutOnce) {
    struct Case {
        platform::Size screen;
        double depositWidth, depositHeight, horiTop, todayTop;
    };
    const Case cases[] = {
        {{320, 480}, 280, 40, 110, 15},
        {{320, 568}, 280, 40, 110, 15},
        {{375, 667}, 280 * 1.171875, 40 * static_cast<double>(667.0f / 568.0f), 110, 15},
        {{414, 736}, 280 * 1.171875, 40 * static_cast<double>(667.0f / 568.0f), 165, 30},
    };
    logIn();
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::Screen::main().setSize(c.screen));
        auto page = std::make_shared<IncomeIndexController>();
        page->loadViewIfNeeded();
        EXPECT_NEAR(page->depositButtonW.constant, c.depositWidth, 1e-3) << c.screen.height;
        EXPECT_NEAR(page->depositButtonH.constant, c.depositHeight, 1e-3) << c.screen.height;
        EXPECT_DOUBLE_EQ(page->horiTop.constant, c.horiTop) << c.screen.height;
        EXPECT_DOUBLE_EQ(page->todayTop.constant, c.todayTop) << c.screen.height;
        EXPECT_DOUBLE_EQ(page->ContentSizeOfScrollView.constant, 450);
        // A later login must not apply the factor a second time, so the width keeps its first
        // scaled value.
        page->loginSuccess();
        EXPECT_NEAR(page->depositButtonW.constant, c.depositWidth, 1e-3) << "once";
    }
    // The names are as the scene spells them: todayWidth takes the height factor.
    platform::Screen::main().setSize({375, 667});
    // todayWidth becomes 20 × 667/568 ≈ 23.49 and todayHeight becomes 120 × 1.171875 = 140.625.
    auto page = std::make_shared<IncomeIndexController>();
    page->loadViewIfNeeded();
    EXPECT_NEAR(page->todayWidth.constant, 20 * static_cast<double>(667.0f / 568.0f), 1e-4);
    EXPECT_NEAR(page->todayHeight.constant, 120 * 1.171875, 1e-4);
}

// The first account's pull is held while the second account logs in and her request settles to
// 0.10; the late reply must not overwrite the label, the page's model or the archived report, yet
// it still stops the header spinning.
TEST_F(IncomeOverviewTest, AnotherAccountsLateOverviewChangesNothing) {
    logIn();
    auto page = openOverview();
    ASSERT_EQ(figures(*page), kDemoFigures);
    // The first account's pull is answered only after the second logged in
    // and saw her own overview.
    control().setFault("/api/income/index", services::Fault::hold(1));
    page->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/income/index"));
    logIn(services::demo::kSecondPhone, services::demo::kSecondPassword);
    page->startHttpRequestOfUserCount();
    // Waits up to 10 for the second account's balance to show while the first request is still
    // held.
    ASSERT_TRUE(platform::RunLoop::main().settleUntil([&] { return page->restCountLabel->text() == "0.10"; }, 10));
    control().releaseHeld();
    settle();
    EXPECT_EQ(page->restCountLabel->text(), "0.10");
    EXPECT_EQ(page->mod()->balance.textOr(), "0.10");
    EXPECT_FALSE(page->refreshHeader()->isRefreshing()) << "the header does not spin on";
    GlobalInfo::getInstance().initialPersistedModels();
    EXPECT_EQ(GlobalInfo::getInstance().incomeModel()->balance.textOr(), "0.10") << "the saved report is hers";
}
