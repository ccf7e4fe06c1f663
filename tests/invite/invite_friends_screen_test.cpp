// The invited-friends list against the stand-in services: the demo account's
// thirteen friends page as ten and three, by registration and by dividend.
#include <gtest/gtest.h>

#include "core/rotate_refresh_header.h"
#include "core/scene_names.h"
#include "invite_fixture.h"
#include "personal/invited_friends/invite_friends_cell.h"
#include "personal/invited_friends/invite_friends_view_controller.h"
#include "personal/wake_friends/one_message_view_controller.h"
#include "platform/kit/busy_indicator.h"
#include "tests/support/loop_waits.h"

using namespace pelvar;
using namespace pelvar::invite_testing;

namespace {

// A reply of ten rows named by `prefix`.
std::string tenRows(const std::string& prefix) {
    // Builds exactly ten rows, a full page for pagesize 10, so the screen keeps its footer and a
    // later load asks for the next page. Each nickname is the prefix followed by the row's index,
    // "p0" to "p9" for prefix "p".
    std::string list;
    for (int i = 0; i < 10; ++i) {
        if (i) list += ",";
        list += R"({"dividend":"0.01","uid":"1","nickname":")" + prefix + std::to_string(i) +
                R"(","headimgurl":"","addtime":"1700000000"})";
    }
    // Wraps the rows in a code-200 envelope under data.list, the place where the screen reads its
    // rows.
    return R"({"code":200,"status":"1","data":{"list":[)" + list + "]}}";
}

// Logs the demo account in before each test, so page requests carry uid 10001.
class InviteFriendsScreenTest : public InviteTest {
protected:
    void SetUp() override {
        InviteTest::SetUp();
        logIn();
    }
    std::shared_ptr<InviteFriendsViewController> open() {
        return showInTab(std::make_shared<InviteFriendsViewController>());
    }
    // Both lists request pages from this one path; only the type and page parameters tell the
    // requests apart.
    std::vector<services::LoggedRequest> pages() { return control().requests("/api/invite/my_invite"); }
    // Gives "(no cell)" instead of failing when the row has no InviteFriendsCell, so a missing
    // cell shows up in the comparison's message.
    static std::string nicknameOf(platform::TableView& table, long row) {
        auto cell = std::dynamic_pointer_cast<InviteFriendsCell>(table.cellForRow({0, row}));
        return cell ? cell->nicknameLabel->text() : std::string("(no cell)");
    }
    // Load more is driven through the footer, the way a user reaches it. The ASSERT inside this
    // void helper returns only from the helper, so the calling test carries on after a missing
    // footer.
    static void loadMore(platform::TableView& table) {
        auto footer = InviteFriendsViewController::footerOf(table);
        ASSERT_TRUE(footer);
        footer->beginRefreshing();
        settle();
    }
    // The two lists lie side by side in scrollView. An offset of W shows the dividend list, and
    // the underline then sits at x = W/2 with width W/2.
    static double W() { return platform::Screen::main().size().width; }
};

}  // namespace

// Opening requests page 1 of type reg with pagesize 10. The first page is full, so the footer is
// attached. Row 0 shows "+0.00" and an add time relative to the fixture's clock. Row 1 has no
// nickname, so the placeholder text is shown. Rows are 75 points high, and the round avatar comes
// from a corner radius of 25 with clipping.
TEST_F(InviteFriendsScreenTest, FirstPageOfRegistrationsLoadsOnOpen) {
    auto screen = open();
    EXPECT_EQ(screen->title(), "邀请的好友");
    EXPECT_EQ(screen->type, "reg");
    ASSERT_EQ(screen->arrTime.size(), 10u);
    EXPECT_TRUE(screen->arrMoney.empty());
    EXPECT_TRUE(screen->btnTime->isSelected());
    EXPECT_TRUE(screen->label1->isHidden());
    EXPECT_TRUE(InviteFriendsViewController::footerOf(*screen->timeTableView));
    ASSERT_EQ(pages().size(), 1u);
    const auto params = pages().front().params;
    EXPECT_EQ(params.at("uid"), "10001");
    EXPECT_EQ(params.at("type"), "reg");
    EXPECT_EQ(params.at("page"), "1");
    EXPECT_EQ(params.at("pagesize"), "10");
    // The rows: newest first, the nickname missing, the dividend and the day.
    ASSERT_EQ(screen->timeTableView->numberOfRows(0), 10);
    auto first = std::dynamic_pointer_cast<InviteFriendsCell>(screen->timeTableView->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->nicknameLabel->text(), "阿强");
    EXPECT_EQ(first->dividendLabel->text(), "+0.00");
    EXPECT_EQ(first->addtimeLabel->text(), "注册时间：今天 14:00");
    EXPECT_EQ(first->headImgView->layer().cornerRadius(), 25);
    EXPECT_TRUE(first->headImgView->clipsToBounds());
    EXPECT_EQ(nicknameOf(*screen->timeTableView, 1), "用户还没有昵称");
    EXPECT_EQ(screen->heightForRow(*screen->timeTableView, {0, 0}), 75);
}

// Page 2 brings the three remaining rows, making 13. A page shorter than ten removes the footer. A
// pull then reloads page 1 alone and sets pageTime back to 1, yet the footer still stays away.
TEST_F(InviteFriendsScreenTest, LoadMoreAppendsShortPageTwoAndEnds) {
    auto screen = open();
    loadMore(*screen->timeTableView);
    EXPECT_EQ(screen->pageTime, 2);
    EXPECT_EQ(pages().back().params.at("page"), "2");
    ASSERT_EQ(screen->arrTime.size(), 13u);
    EXPECT_EQ(screen->arrTime.back()->nickname.textOr(), "木子");
    EXPECT_FALSE(InviteFriendsViewController::footerOf(*screen->timeTableView));
    // A pull still works: page 1 alone again, the footer stays away.
    screen->headerOf(*screen->timeTableView)->beginRefreshing();
    settle();
    EXPECT_EQ(screen->pageTime, 1);
    EXPECT_EQ(screen->arrTime.size(), 10u);
    EXPECT_FALSE(InviteFriendsViewController::footerOf(*screen->timeTableView));
    EXPECT_EQ(screen->headerOf(*screen->timeTableView)->title(platform::RefreshState::Idle), "刷新成功");
}

// The first fault answers pages 1 and 2 with "p" rows, because its count is 2, and the second
// answers page 3 with "q" rows: 30 rows and pageTime 3. The pull finds no fault left and replaces
// all 30 rows with the services' own first page.
TEST_F(InviteFriendsScreenTest, APullAfterThreePagesHoldsOnlyPageOne) {
    control().setFault("/api/invite/my_invite", services::Fault::envelope(tenRows("p"), 2));
    auto screen = open();
    loadMore(*screen->timeTableView);
    control().setFault("/api/invite/my_invite", services::Fault::envelope(tenRows("q"), 1));
    loadMore(*screen->timeTableView);
    ASSERT_EQ(screen->arrTime.size(), 30u);
    EXPECT_EQ(screen->pageTime, 3);
    screen->headerOf(*screen->timeTableView)->beginRefreshing();
    settle();
    EXPECT_EQ(pages().back().params.at("page"), "1");
    ASSERT_EQ(screen->arrTime.size(), 10u);
    EXPECT_EQ(screen->arrTime.front()->nickname.textOr(), "阿强");
}

// The dividend list is not requested on open, and moneyModel stays empty until the button selects
// that list. Scrolling back to offset 0 selects reg and moves the underline to 0. Scrolling to W
// again sends no request, because each list already holds its rows, so the count stays at two.
// Load more on numTableView advances pageMoney and leaves arrTime at ten.
TEST_F(InviteFriendsScreenTest, DividendListLoadsWhenFirstReached) {
    auto screen = open();
    EXPECT_FALSE(screen->moneyModel);
    screen->btnTimeClick(*screen->btnNum);
    advance(1);
    settle();
    EXPECT_EQ(screen->type, "dividend");
    EXPECT_TRUE(screen->btnNum->isSelected());
    EXPECT_FALSE(screen->btnTime->isSelected());
    EXPECT_DOUBLE_EQ(screen->btnLine->frame().x(), W() / 2);
    EXPECT_DOUBLE_EQ(screen->btnLine->frame().width(), W() / 2);
    ASSERT_TRUE(screen->moneyModel);
    ASSERT_EQ(screen->arrMoney.size(), 10u);
    EXPECT_EQ(screen->arrMoney.front()->nickname.textOr(), "老李");
    EXPECT_EQ(pages().back().params.at("type"), "dividend");
    // Back and forth again: no new request for either list.
    screen->scrollView->setContentOffset({0, 0});
    EXPECT_EQ(screen->type, "reg");
    EXPECT_DOUBLE_EQ(screen->btnLine->frame().x(), 0);
    screen->scrollView->setContentOffset({W(), 0});
    settle();
    EXPECT_EQ(pages().size(), 2u);
    // Load more on the dividend list asks for its own second page.
    loadMore(*screen->numTableView);
    EXPECT_EQ(screen->pageMoney, 2);
    EXPECT_EQ(pages().back().params.at("type"), "dividend");
    EXPECT_EQ(screen->arrMoney.size(), 13u);
    EXPECT_EQ(screen->arrTime.size(), 10u);
}

// An offset of W/2 stops between the two pages. The type, the selection and the underline stay on
// reg, and nothing is requested.
TEST_F(InviteFriendsScreenTest, ScrollStoppedBetweenPagesDoesNothing) {
    auto screen = open();
    screen->scrollView->setContentOffset({W() / 2, 0});
    settle();
    EXPECT_EQ(screen->type, "reg");
    EXPECT_TRUE(screen->btnTime->isSelected());
    EXPECT_DOUBLE_EQ(screen->btnLine->frame().x(), 0);
    EXPECT_EQ(pages().size(), 1u);
}

// The reg request is held while the dividend list is shown, which sends the second request. When
// released, each reply has to land in the array of the type it asked for, even though screen->type
// had already changed to dividend.
TEST_F(InviteFriendsScreenTest, EachReplyLandsInTheListItWasAskedFor) {
    control().setFault("/api/invite/my_invite", services::Fault::hold(1));
    auto screen = std::make_shared<InviteFriendsViewController>();
    // Not settled: the first request stays under way.
    tabs = std::make_shared<platform::TabBarController>();
    tabs->setViewControllers({platform::NavigationController::withRoot(screen)});
    window->setRootViewController(tabs);
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/invite/my_invite"));
    EXPECT_TRUE(screen->arrTime.empty());
    screen->scrollView->setContentOffset({W(), 0});
    ASSERT_TRUE(test_support::runUntilRequests(control(), "/api/invite/my_invite", 2));
    control().releaseHeld();
    settle();
    ASSERT_EQ(screen->arrTime.size(), 10u);
    ASSERT_EQ(screen->arrMoney.size(), 10u);
    EXPECT_EQ(screen->arrTime.front()->nickname.textOr(), "阿强");
    EXPECT_EQ(screen->arrMoney.front()->nickname.textOr(), "老李");
}

// The second demo account has no friends. The reg list shows label1 with its empty text, hides
// label2 and drops its footer. numTableView, not loaded yet, still has its footer.
TEST_F(InviteFriendsScreenTest, NoFriendsShowsTheEmptyLabel) {
    logIn(services::demo::kSecondPhone, services::demo::kSecondPassword);
    auto screen = open();
    EXPECT_TRUE(screen->arrTime.empty());
    EXPECT_FALSE(screen->label1->isHidden());
    EXPECT_EQ(screen->label1->text(), "暂无好友");
    EXPECT_TRUE(screen->label2->isHidden());
    EXPECT_FALSE(InviteFriendsViewController::footerOf(*screen->timeTableView));
    EXPECT_TRUE(InviteFriendsViewController::footerOf(*screen->numTableView));
}

// Each fault fails a page-2 load. The ten rows stay, the footer stops refreshing but remains, and
// pageTime stays 1, so the next try asks for page 2 again.
TEST_F(InviteFriendsScreenTest, FailedMoreKeepsRowsAndRetriesThePage) {
    auto screen = open();
    advance(1);  // the first page's "刷新成功" is gone
    // What the busy indicator's error style says: a transport failure's
    // description as the phone gives it, or the API client's "msg" of a 400.
    const struct {
        services::Fault fault;
        const char* shown;
    } cases[] = {
        {services::Fault::httpStatus(500, 1), "未能完成该操作。"},
        {services::Fault::replyCode(400, "请稍后再试", 1), "请稍后再试"},
        {services::Fault::drop(1), "网络连接已中断。"},
        {services::Fault::nonJson("x", 1), "未能完成该操作。"},
    };
    // Each case supplies the fault to serve and the exact text the indicator's error style must
    // show for it.
    for (const auto& [fault, shown] : cases) {
        SCOPED_TRACE(shown);
        control().setFault("/api/invite/my_invite", fault);
        loadMore(*screen->timeTableView);
        EXPECT_EQ(screen->arrTime.size(), 10u);
        auto footer = InviteFriendsViewController::footerOf(*screen->timeTableView);
        ASSERT_TRUE(footer);
        EXPECT_FALSE(footer->isRefreshing());
        EXPECT_EQ(pages().back().params.at("page"), "2");
        EXPECT_EQ(screen->pageTime, 1);
        EXPECT_TRUE(platform::BusyIndicator::shared().isError());
        EXPECT_EQ(platform::BusyIndicator::shared().text(), shown);
        // Without a result text.
        EXPECT_EQ(screen->headerOf(*screen->timeTableView)->title(platform::RefreshState::Idle), "下拉刷新");
        // Moves the virtual clock six seconds on before the next case, so the text checked there
        // is the one that case produced.
        advance(6);
    }
    // The next load asks for the page that did not come, and its friends show.
    loadMore(*screen->timeTableView);
    EXPECT_EQ(pages().back().params.at("page"), "2");
    EXPECT_EQ(screen->pageTime, 2);
    EXPECT_EQ(screen->arrTime.size(), 13u);
    EXPECT_EQ(screen->timeTableView->numberOfRows(0), 13);
    // A failed pull keeps the rows, and the page number follows them: a next
    // load would ask for the page after the two shown, not the second again.
    control().setFault("/api/invite/my_invite", services::Fault::drop(1));
    screen->headerOf(*screen->timeTableView)->beginRefreshing();
    settle();
    EXPECT_EQ(pages().back().params.at("page"), "1");
    EXPECT_EQ(screen->pageTime, 2);
    EXPECT_EQ(screen->arrTime.size(), 13u);
}

// A list given as text yields no rows, shows the empty label and removes the footer. A row with
// wrong types still renders. The number 5 shows as the nickname "5", a null dividend gives a bare
// "+", and an unreadable addtime shows as 1970-01-01. The bare element 7 is not pinned down: the
// test only requires the table and the array to agree and each row to have a cell.
TEST_F(InviteFriendsScreenTest, WrongTypesGiveEmptyListsOrEmptyTexts) {
    control().setFault("/api/invite/my_invite", services::Fault::envelope(R"({"code":200,"data":{"list":"x"}})", 1));
    auto screen = open();
    EXPECT_TRUE(screen->arrTime.empty());
    EXPECT_FALSE(screen->label1->isHidden());
    EXPECT_FALSE(InviteFriendsViewController::footerOf(*screen->timeTableView));
    control().setFault("/api/invite/my_invite",
                       services::Fault::envelope(R"({"code":200,"data":{"list":[{"nickname":5,"dividend":null,"addtime":"abc","headimgurl":[1]},7]}})", 1));
    screen->headerOf(*screen->timeTableView)->beginRefreshing();
    settle();
    ASSERT_EQ(screen->timeTableView->numberOfRows(0), static_cast<long>(screen->arrTime.size()));
    ASSERT_GE(screen->arrTime.size(), 1u);
    auto cell = std::dynamic_pointer_cast<InviteFriendsCell>(screen->timeTableView->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nicknameLabel->text(), "5");
    EXPECT_EQ(cell->dividendLabel->text(), "+");
    EXPECT_EQ(cell->addtimeLabel->text(), "注册时间：1970-01-01");
    for (long row = 1; row < screen->timeTableView->numberOfRows(0); ++row) EXPECT_TRUE(screen->timeTableView->cellForRow({0, row}));
}

// The wake button pushes a OneMessageViewController that hides the tab bar and is identified by
// kOneMessageScene.
TEST_F(InviteFriendsScreenTest, WakeButtonPushesWakeScreenNoTabBar) {
    auto screen = open();
    screen->sendMessageButton()->sendActions(platform::ControlEvent::TouchUpInside);
    advance(1);
    settle();
    auto wake = std::dynamic_pointer_cast<OneMessageViewController>(navigation()->topViewController());
    ASSERT_TRUE(wake);
    EXPECT_TRUE(wake->hidesBottomBarWhenPushed());
    EXPECT_EQ(wake->storyboardIdentifier(), kOneMessageScene.identifier);
}

// A load more is held, then a pull is sent and completes, making three requests: open, more and
// pull. The held page 2 belongs to rows the pull has replaced, so on release it is dropped. The
// rows stay at ten, pageTime at 1 and the footer idle, and a fresh load more then brings page 2
// exactly once.
TEST_F(InviteFriendsScreenTest, LoadMoreAnsweredAfterAPullIsNotAdded) {
    auto screen = open();
    auto& table = *screen->timeTableView;
    control().setFault("/api/invite/my_invite", services::Fault::hold(1));
    InviteFriendsViewController::footerOf(table)->beginRefreshing();
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/invite/my_invite"));
    screen->headerOf(table)->beginRefreshing();
    ASSERT_TRUE(test_support::runUntilRequests(control(), "/api/invite/my_invite", 3));
    ASSERT_TRUE(platform::RunLoop::main().settleUntil([&] { return !screen->headerOf(table)->isRefreshing(); }, 10));
    control().releaseHeld();
    settle();
    // The second page was asked for before the pull: the first page stays alone.
    ASSERT_EQ(screen->arrTime.size(), 10u);
    EXPECT_EQ(screen->arrTime.front()->nickname.textOr(), "阿强");
    EXPECT_EQ(screen->pageTime, 1);
    auto footer = InviteFriendsViewController::footerOf(table);
    ASSERT_TRUE(footer);
    EXPECT_FALSE(footer->isRefreshing());
    loadMore(table);
    ASSERT_EQ(screen->arrTime.size(), 13u);
    EXPECT_EQ(screen->arrTime.back()->nickname.textOr(), "木子");
}

// The pull is held, and a load more started meanwhile is answered without adding rows, so there
// are still ten. Releasing the pull replaces the rows rather than appending them, and the header
// stops refreshing.
TEST_F(InviteFriendsScreenTest, PullAnsweredAfterMoreIsNotAppended) {
    auto screen = open();
    auto& table = *screen->timeTableView;
    control().setFault("/api/invite/my_invite", services::Fault::hold(1));
    screen->headerOf(table)->beginRefreshing();
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/invite/my_invite"));
    // The second page would follow rows that the pulled first page replaces.
    InviteFriendsViewController::footerOf(table)->beginRefreshing();
    ASSERT_TRUE(test_support::runUntilRequests(control(), "/api/invite/my_invite", 3));
    ASSERT_TRUE(platform::RunLoop::main().settleUntil(
        [&] { return !InviteFriendsViewController::footerOf(table)->isRefreshing(); }, 10));
    EXPECT_EQ(screen->arrTime.size(), 10u);
    control().releaseHeld();
    settle();
    ASSERT_EQ(screen->arrTime.size(), 10u) << "the first page replaces, it is not appended";
    EXPECT_EQ(screen->pageTime, 1);
    EXPECT_FALSE(screen->headerOf(table)->isRefreshing());
    // The next load-more brings the second page once.
    loadMore(table);
    ASSERT_EQ(screen->arrTime.size(), 13u);
    EXPECT_EQ(screen->arrTime.front()->nickname.textOr(), "阿强");
    EXPECT_EQ(screen->arrTime.back()->nickname.textOr(), "木子");
}
