/*
 * Exercises the kit's pull-to-refresh header and load-more footer on a 320×400 scroll view whose
 * content is 1000 points tall, inside a visible window. Gestures go through pull(), which drags
 * halfway and then the full distance before optionally releasing. The tests follow each
 * component's states (Idle, Pulling, Refreshing, WillRefresh, NoMoreData), the content insets it
 * adds while open, its per-state titles, and when its refreshing block runs, counted in refreshes.
 * settle() and advance() drive the virtual main loop so that queued block calls and timers take
 * effect.
 */
#include <gtest/gtest.h>

#include "platform/kit/load_more_footer.h"
#include "platform/kit/refresh_header.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "utils_fixture.h"

namespace platform {
namespace {

class RefreshComponentsTest : public pelvar::testing::UtilsTest {
protected:
    void SetUp() override {
        UtilsTest::SetUp();
        window = std::make_shared<Window>(Screen::main().bounds());
        window->makeKeyAndVisible();
        list = std::make_shared<ScrollView>(Rect{0, 0, 320, 400});
        list->setContentSize({320, 1000});
        window->addSubview(list);
    }
    // A finger pulls the list down by `distance` points and lets go.
    void pull(double distance, bool release = true) {
        list->beginDrag();
        list->dragBy({100, 100}, {100, 100 + distance / 2});
        list->dragBy({100, 100}, {100, 100 + distance});
        if (release) list->endDrag({0, 0});
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> list;
    // Counts calls of the refreshing block of whichever component a test installs.
    int refreshes = 0;
};

TEST_F(RefreshComponentsTest, FarPullRefreshesAndHoldsTheListOpen) {
    auto header = RefreshHeader::headerWithRefreshingBlock<RefreshStateHeader>([this] { ++refreshes; });
    RefreshHeader::install(*list, header);
    EXPECT_EQ(RefreshHeader::of(*list), header);
    // The header is 54 points tall and sits just above the content at y = -54, so it stays out of
    // view until pulled.
    EXPECT_EQ(header->frame(), (Rect{0, -54, 320, 54}));
    EXPECT_EQ(header->stateLabel().text(), "下拉刷新");
    EXPECT_EQ(header->lastUpdatedTimeLabel().text(), "最后更新：无记录");

    pull(40, false);  // not far enough
    EXPECT_EQ(header->state(), RefreshState::Idle);
    // pullingPercent is the pull over the header height: 40 / 54 ≈ 0.74, below 1, so the state
    // stays Idle and the release starts nothing.
    EXPECT_NEAR(header->pullingPercent(), 40.0 / 54, 1e-9);
    list->endDrag({0, 0});
    settle();
    EXPECT_EQ(refreshes, 0);

    // 80 points is more than the 54-point header, so the state is Pulling while held and turns to
    // Refreshing on release.
    pull(80, false);
    EXPECT_EQ(header->state(), RefreshState::Pulling);
    EXPECT_EQ(header->stateLabel().text(), "释放刷新");
    list->endDrag({0, 0});
    EXPECT_EQ(header->state(), RefreshState::Refreshing);
    EXPECT_EQ(header->stateLabel().text(), "刷新中");
    // While refreshing, the top inset equals the header height; after a second has passed the list
    // still rests at offset -54 with the header in view.
    EXPECT_EQ(list->contentInset().top, 54);
    settle();
    advance(1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(list->contentOffset().y, -54);

    // endRefreshing takes the inset back to 0, resets the percent and stamps the last-updated
    // label with the current time as HH:mm.
    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_EQ(list->contentInset().top, 0);
    EXPECT_EQ(header->pullingPercent(), 0);
    EXPECT_EQ(header->lastUpdatedTimeLabel().text(), "最后更新：今天 " + Calendar::format(Date{now()}, "HH:mm"));
}

TEST_F(RefreshComponentsTest, RefreshFromCodeAndTitles) {
    auto header = RefreshHeader::headerWithRefreshingBlock<RefreshStateHeader>([this] { ++refreshes; });
    header->setTitle("Pull me", RefreshState::Idle);
    EXPECT_EQ(header->stateLabel().text(), "Pull me");
    // Not in a window yet: it will refresh once it is.
    header->beginRefreshing();
    EXPECT_EQ(header->state(), RefreshState::WillRefresh);
    RefreshHeader::install(*list, header);
    // Installing into a list that is in a window completes the pending begin; the block itself is
    // queued and runs on settle.
    EXPECT_EQ(header->state(), RefreshState::Refreshing);
    header->setTitle("Done", RefreshState::Idle);
    EXPECT_EQ(header->stateLabel().text(), "刷新中");  // the idle title shows once idle
    settle();
    EXPECT_EQ(refreshes, 1);
    header->endRefreshing();
    EXPECT_EQ(header->stateLabel().text(), "Done");
    // The block runs only while refreshing.
    header->beginRefreshing();
    header->endRefreshing();
    settle();
    // Begin and end come with no settle between them, so the block never gets to run and refreshes
    // stays at 1.
    EXPECT_EQ(refreshes, 1);
    // A new header replaces the old one.
    auto second = RefreshHeader::headerWithRefreshingBlock<RefreshStateHeader>({});
    RefreshHeader::install(*list, second);
    EXPECT_EQ(RefreshHeader::of(*list), second);
    // The replaced header is detached from the list entirely.
    EXPECT_FALSE(header->superview());
}

TEST_F(RefreshComponentsTest, FooterLoadsAtTheEndOfTheList) {
    auto footer = LoadMoreFooter::footerWithRefreshingBlock([this] { ++refreshes; });
    footer->setTitle("加载更多", RefreshState::Idle);
    footer->setTitle("正在加载", RefreshState::Refreshing);
    LoadMoreFooter::install(*list, footer);
    // Installing adds the 44-point footer height to the bottom inset and places the footer at y =
    // content height, 1000.
    EXPECT_EQ(list->contentInset().bottom, 44);
    EXPECT_EQ(footer->frame(), (Rect{0, 1000, 320, 44}));
    EXPECT_EQ(footer->stateLabel().text(), "加载更多");

    // Mid-list offsets leave the footer idle; only reaching maximumOffset starts a load, and no
    // drag is needed for it.
    list->setContentOffset({0, 300});
    EXPECT_EQ(footer->state(), RefreshState::Idle);
    list->setContentOffset(list->maximumOffset());
    EXPECT_EQ(footer->state(), RefreshState::Refreshing);
    EXPECT_EQ(footer->stateLabel().text(), "正在加载");
    settle();
    EXPECT_EQ(refreshes, 1);
    footer->endRefreshing();
    EXPECT_EQ(footer->stateLabel().text(), "加载更多");

    // More rows: the footer follows the content.
    list->setContentSize({320, 1500});
    // Growing the content moves the footer to the new bottom, y = 1500.
    EXPECT_EQ(footer->frame().y(), 1500);

    // NoMoreData blocks loading: reaching the end again leaves refreshes at 1 until
    // resetNoMoreData returns the footer to Idle.
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
    list->setContentOffset(list->maximumOffset());
    settle();
    EXPECT_EQ(refreshes, 1);
    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), RefreshState::Idle);

    LoadMoreFooter::remove(*list);
    EXPECT_FALSE(LoadMoreFooter::of(*list));
    // Removing the footer also takes back its 44-point bottom inset.
    EXPECT_EQ(list->contentInset().bottom, 0);
}

TEST_F(RefreshComponentsTest, FooterOfAShortListAndByTap) {
    // 100 points of content in a 400-point view cannot scroll, so the footer can only be reached
    // by a bounce drag, which alwaysBounceVertical allows.
    list->setContentSize({320, 100});
    auto footer = LoadMoreFooter::footerWithRefreshingBlock([this] { ++refreshes; });
    LoadMoreFooter::install(*list, footer);
    list->setAlwaysBounceVertical(true);
    list->beginDrag();
    // An upward drag of 50 points, from y 300 to 250, pulls past the end of the short content and
    // starts a load.
    list->dragBy({100, 300}, {100, 250});
    list->endDrag({0, 0});
    EXPECT_EQ(footer->state(), RefreshState::Refreshing);
    settle();
    footer->endRefreshing();
    EXPECT_EQ(refreshes, 1);
    // A tap on the footer starts a load by itself; its block call brings refreshes to 2.
    footer->touchesEnded(Touch{});
    EXPECT_EQ(footer->state(), RefreshState::Refreshing);
    settle();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(RefreshComponentsTest, AComponentThatGoesAwayRunsNothing) {
    auto header = RefreshHeader::headerWithRefreshingBlock<RefreshStateHeader>([this] { ++refreshes; });
    RefreshHeader::install(*list, header);
    // Removing the header mid-refresh takes its top inset back at once, and once its last owner
    // lets go, the block queued by beginRefreshing never runs.
    header->beginRefreshing();
    header->removeFromSuperview();
    EXPECT_EQ(list->contentInset().top, 0);
    header.reset();
    settle();
    EXPECT_EQ(refreshes, 0);
    list->setContentOffset({0, -100});  // no observer left behind
}

}  // namespace
}  // namespace platform
