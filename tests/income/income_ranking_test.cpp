// The income ranking against the stand-in content service: thirty rows with
// their medals, pulls that replace the list, failures that keep it, replies
// of wrong types, and the layout of larger phones.
#include "core/rotate_refresh_header.h"
#include "earning/income/income_index_controller.h"
#include "earning/ranking/income_range_controller.h"
#include "earning/ranking/range_cell.h"
#include "income_fixture.h"
#include "platform/ui/tab_bar_controller.h"
#include "tests/support/loop_waits.h"

using namespace pelvar;
using namespace pelvar::income_testing;

namespace {

// IncomeRankingTest keeps the navigation controller in a field so a test can still look at the
// stack after openRanking returns. Each test that needs an account calls logIn itself before
// opening the ranking.
class IncomeRankingTest : public IncomeTest {
protected:
    // The ranking pushed by the overview's right bar button.
    std::shared_ptr<IncomeRangeController> openRanking() {
        // The overview is taken as the stack's first controller. The ranking is taken as its last
        // one once advance(1) has passed after the tap. When something else is on top, the cast
        // gives null, which the callers catch with ASSERT_TRUE.
        navigation = openIncomeTab();
        auto overview = std::dynamic_pointer_cast<IncomeIndexController>(navigation->viewControllers().front());
        overview->clickRightBarButton();
        advance(1);
        return std::dynamic_pointer_cast<IncomeRangeController>(navigation->viewControllers().back());
    }
    // The cell comes from the controller's own data source for section 0. It is therefore
    // configured by the same code the table uses. The result is null if the cell is not a
    // RangeCell.
    static std::shared_ptr<RangeCell> cellAt(IncomeRangeController& ranking, long row) {
        return std::dynamic_pointer_cast<RangeCell>(ranking.cellForRow(*ranking.table, {0, row}));
    }
    // Beginning a refresh on the header sends the ranking request. settle then runs the loop until
    // the reply has been applied, so checks after pull see the finished rows and header title.
    void pull(IncomeRangeController& ranking) {
        ranking.refreshHeader()->beginRefreshing();
        settle();
    }

    std::shared_ptr<platform::NavigationController> navigation;
};

}  // namespace

TEST_F(IncomeRankingTest, TheOverviewOpensTheRankingWithThirtyRows) {
    logIn();
    auto ranking = openRanking();
    ASSERT_TRUE(ranking);
    EXPECT_EQ(ranking->title(), "收入排行榜");
    // lastRequest gives the latest call to the path, here the load made on opening, and the limit
    // travels as the text "30".
    EXPECT_EQ(control().lastRequest("/api/income/ranking")->params.at("limit"), "30");
    ASSERT_EQ(ranking->dataArray().size(), 30u);
    EXPECT_EQ(ranking->table->numberOfRows(0), 30);
    // Every row is 60 high; row 3 stands for them all.
    EXPECT_EQ(ranking->table->rectForRow({0, 3}).height(), 60);
    auto first = cellAt(*ranking, 0);
    EXPECT_EQ(first->row, 0);
    EXPECT_EQ(first->income->text(), "988.00");
    // The nickname shows the phone with positions 3 to 6 masked, as in 138****0001 below.
    EXPECT_EQ(first->nickName->text().substr(3, 4), "****");
    // Row 28 is checked field by field: nickName shows the phone, frienfCount the inviter count
    // and income the money, each as text.
    auto mine = cellAt(*ranking, 28);
    EXPECT_EQ(mine->nickName->text(), "138****0001");
    EXPECT_EQ(mine->frienfCount->text(), "13");
    EXPECT_EQ(mine->income->text(), "16.50");
    // With no fault set, a pull gets the same thirty entries back, and the header's idle title
    // becomes the success text.
    pull(*ranking);
    EXPECT_EQ(ranking->refreshHeader()->title(platform::RefreshState::Idle), "刷新成功");
    EXPECT_EQ(ranking->dataArray().size(), 30u);
}

TEST_F(IncomeRankingTest, MedalsOfTheFirstFivePlacesThenOneForAll) {
    // Rows 0 to 4 each get their own image. Row 5 and every later row share the sixth, and rows 6
    // and 29 show that this shared image does not depend on the row.
    const std::pair<long, const char*> cases[] = {{0, "收入-排名1"}, {1, "收入-排名2"}, {4, "收入-排名5"},
                                                  {5, "收入-排名6"}, {6, "收入-排名6"}, {29, "收入-排名6"}};
    // One cell is reused for every case, as a table reuses cells, so each configure call must
    // overwrite what the previous row left.
    auto cell = RangeCell::fromStoryboard();
    for (const auto& [row, image] : cases) {
        // The corner radius and clipping are set before each configure to show that
        // creatContentOfCellWithModel resets them to 0 and false for every row, including the
        // medal rows.
        cell->rankImage->layer().setCornerRadius(8);
        cell->rankImage->setClipsToBounds(true);
        auto entry = std::make_shared<rankModel>();
        entry->phone = "139****0000";
        entry->money = "1.00";
        entry->inviter_num = "2";
        // The row index passed here, not the model, picks the medal. The model carries only phone,
        // money and inviter count.
        cell->creatContentOfCellWithModel(entry, row);
        ASSERT_TRUE(cell->rankImage->image()) << row;
        EXPECT_EQ(cell->rankImage->image()->name(), image);
        EXPECT_EQ(cell->rankImage->layer().cornerRadius(), 0);
        EXPECT_FALSE(cell->rankImage->clipsToBounds());
        // inviter_num given as the string "2" is shown unchanged.
        EXPECT_EQ(cell->frienfCount->text(), "2");
    }
}

TEST_F(IncomeRankingTest, EveryPullReplacesTheListAndFailuresKeepIt) {
    logIn();
    auto ranking = openRanking();
    ASSERT_EQ(ranking->dataArray().size(), 30u);
    // Fewer than five, then more than thirty, then none.
    control().setFault("/api/income/ranking",
                       services::Fault::envelope(R"({"code":200,"data":[{"phone":"1","money":"9","inviter_num":3},)"
                                                 R"({"phone":"2","money":"8"}]})",
                                                 1));
    // The envelope answers only the next request, with two entries. The second entry lacks
    // inviter_num, and the first one's integer 3 is shown as the text "3".
    pull(*ranking);
    ASSERT_EQ(ranking->table->numberOfRows(0), 2);
    EXPECT_EQ(cellAt(*ranking, 0)->frienfCount->text(), "3");
    std::string many = R"({"code":200,"data":[)";
    // Builds 35 entries that carry only a phone; the entry with i equal to 0 gets no leading
    // comma.
    for (int i = 0; i < 35; ++i) many += std::string(i ? "," : "") + R"({"phone":")" + std::to_string(i) + R"("})";
    control().setFault("/api/income/ranking", services::Fault::envelope(many + "]}", 1));
    pull(*ranking);
    // Thirty-five rows appear, so limit is only a request parameter: the client keeps every entry
    // of a longer reply.
    EXPECT_EQ(ranking->table->numberOfRows(0), 35);
    // Failures keep the rows and say so.
    for (auto fault : {services::Fault::drop(1), services::Fault::replyCode(401, "请先登录", 1),
                       services::Fault::envelope(R"({"code":200,"data":{"a":1}})", 1),
                       services::Fault::envelope(R"({"code":200})", 1)}) {
        // The indicator is reset so each case's message is read fresh, not left over from the
        // previous case.
        hud().reset();
        control().setFault("/api/income/ranking", fault);
        pull(*ranking);
        // A dropped connection, a 401, data that is an object and no data at all each keep the 35
        // rows from the last good pull. Each shows the request-failed text and sets the failure
        // title.
        EXPECT_EQ(ranking->table->numberOfRows(0), 35);
        EXPECT_EQ(hud().text(), kRequestFailedText);
        EXPECT_EQ(ranking->refreshHeader()->title(platform::RefreshState::Idle), "刷新失败");
    }
    // Entries that are no objects are left out; an empty list empties the table.
    control().setFault("/api/income/ranking",
                       services::Fault::envelope(R"({"code":200,"data":[1,"x",null,{"phone":"7"}]})", 1));
    pull(*ranking);
    // Of the four entries only the object becomes a row. Numbers, strings and null inside the list
    // are skipped without counting as a failure, unlike data that is not a list.
    ASSERT_EQ(ranking->table->numberOfRows(0), 1);
    EXPECT_EQ(cellAt(*ranking, 0)->nickName->text(), "7");
    control().setFault("/api/income/ranking", services::Fault::envelope(R"({"code":200,"data":[]})", 1));
    pull(*ranking);
    // An empty list counts as success and replaces the rows with none, unlike the failures above.
    EXPECT_EQ(ranking->table->numberOfRows(0), 0);
}

TEST_F(IncomeRankingTest, TwoPullsBothAskAndTheLastReplyStays) {
    logIn();
    auto ranking = openRanking();
    control().clearRequests();
    // hold(1) keeps back the reply to one request. runUntilHeld returns once the first request has
    // reached the service and is waiting.
    control().setFault("/api/income/ranking", services::Fault::hold(1));
    ranking->startRankDataRequest();
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/income/ranking"));
    // The fault covered only one request, so this second call is answered normally.
    ranking->startRankDataRequest();
    // The second pull is answered while the first is still held.
    auto& loop = platform::RunLoop::main();
    // Waits, for at most 10, until one piece of external work is left, the held request. At that
    // point the second reply has been handled.
    ASSERT_TRUE(loop.settleUntil([&] { return loop.externalWork() == 1; }, 10));
    // Both calls reached the service; the second one was not dropped because the first was still
    // under way.
    EXPECT_EQ(control().requests("/api/income/ranking").size(), 2u);
    control().releaseHeld();
    settle();
    // Both replies carry the default thirty entries, so the released first reply leaves the table
    // at 30 rows.
    EXPECT_EQ(ranking->table->numberOfRows(0), 30);
}

TEST_F(IncomeRankingTest, TheTabBarHidesAndComesBackOnTheOverview) {
    logIn();
    auto tabs = std::make_shared<platform::TabBarController>();
    navigation = openIncomeTab();
    // The navigation controller goes into a tab bar controller set as the window's root, so the
    // tab bar's hidden state can be observed.
    tabs->setViewControllers({navigation});
    window->setRootViewController(tabs);
    settle();
    auto overview = std::dynamic_pointer_cast<IncomeIndexController>(navigation->viewControllers().front());
    overview->clickRightBarButton();
    advance(1);
    // Pushing the ranking hides the tab bar. Popping it without animation and settling shows the
    // bar again on the overview.
    EXPECT_TRUE(tabs->tabBar().isHidden());
    navigation->popViewController(false);
    settle();
    EXPECT_FALSE(tabs->tabBar().isHidden());
}

TEST_F(IncomeRankingTest, LargerPhonesMoveTheColumns) {
    struct Case {
        platform::Size screen;
        double rightOffIncome, incomeRight, nickNameLeft, imageLeft, numberLeft, moneyRight, viewRight;
    };
    // The two 320-wide screens share one set of constants, while the 375 and 414 screens each have
    // their own. For example, nickNameLeft is 60, 60, 70 and 75 down the table.
    const Case cases[] = {
        {{320, 480}, 15, 15, 60, 15, 15, 15, 20},
        {{320, 568}, 15, 15, 60, 15, 15, 15, 20},
        {{375, 667}, 40, 25, 70, 15, 25, 25, 30},
        {{414, 736}, 50, 35, 75, 20, 25, 35, 35},
    };
    for (const auto& c : cases) {
        // The size is set before the controller and cell are made, so they read the new size when
        // loaded.
        ASSERT_TRUE(platform::Screen::main().setSize(c.screen));
        auto ranking = std::make_shared<IncomeRangeController>();
        ranking->loadViewIfNeeded();
        // The screen height is streamed with each failure to tell the cases apart, since two of
        // them share the width 320.
        EXPECT_EQ(ranking->rightOffIncomeLabel.constant, c.rightOffIncome) << c.screen.height;
        EXPECT_EQ(ranking->incomeRight.constant, c.incomeRight) << c.screen.height;
        EXPECT_EQ(ranking->nickNameLeft.constant, c.nickNameLeft) << c.screen.height;
        auto cell = RangeCell::fromStoryboard();
        EXPECT_EQ(cell->imageLeft.constant, c.imageLeft) << c.screen.height;
        EXPECT_EQ(cell->NumberleftToIcon.constant, c.numberLeft) << c.screen.height;
        EXPECT_EQ(cell->moneyRight.constant, c.moneyRight) << c.screen.height;
        EXPECT_EQ(cell->viewRightToMoney.constant, c.viewRight) << c.screen.height;
    }
}
