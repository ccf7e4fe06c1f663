// The consecutive-days bar: its milestones, the red fill's width for a
// count, the white mask and the bar on the sign-in screen as days pass.
#include "earning/share_to_earn/red_packet_view.h"
#include "earning/sign_in/sign_moving_table_view_cell.h"
#include "platform/ui/animation.h"
#include "sign_screen_fixture.h"

using namespace pelvar;
using namespace pelvar::sign_testing;

namespace {

constexpr double kWidth = 320;  // the test device's screen

TEST(StreakBarGeometry, MilestonesOnANarrowScreen) {
    EXPECT_NEAR(SignMovingTableViewCell::unitWidth(kWidth), 6.2, 1e-12);
    const auto lefts = SignMovingTableViewCell::capsuleLefts(kWidth);
    EXPECT_NEAR(lefts[0], 43.4, 1e-9);
    EXPECT_NEAR(lefts[1], 131, 1e-9);
    EXPECT_NEAR(lefts[2], 262, 1e-9);
    EXPECT_NEAR(lefts[2] + 38, kWidth - 20, 1e-9);
}

TEST(StreakBarGeometry, FillWidthForACount) {
    struct Case {
        long long count;
        double width;
    };
    const Case cases[] = {
        {0, 0},     {1, 6},     {6, 37},    // 6u = 37.2 stops before the first capsule at 43.4
        {7, 81},    {8, 87},    {10, 100},  // 7u + 38 = 81.4: the first capsule's right edge
        {14, 124},  {15, 169},  {29, 255},  // 15u + 76 = 169
        {30, 300},  {31, 306},  {60, 486},  // 30u + 114 = W - 20; beyond, the fill runs on
        {-3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SignMovingTableViewCell::fillWidth(c.count, kWidth), c.width) << c.count;
    // On a wider screen the thirty-day capsule still ends 20 points before the edge.
    EXPECT_NEAR(SignMovingTableViewCell::fillWidth(30, 375), 355, 1e-9);
}

class StreakBarCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalInfo::getInstance().initialPersistedModels();
        cell = SignMovingTableViewCell::make();
    }

    test_support::AppDevice device{Settings{}};
    std::shared_ptr<SignMovingTableViewCell> cell;
};

TEST_F(StreakBarCellTest, TheBarIsBuiltOnceInLayers) {
    cell->awakeFromNib();
    const auto& layers = cell->contentView().subviews();
    ASSERT_EQ(layers.size(), 12u);
    EXPECT_EQ(layers[0]->frame(), (platform::Rect{0, 45.5, kWidth, 2}));
    EXPECT_EQ(layers[0]->backgroundColor(), platform::Color::rgb(222, 222, 222));
    EXPECT_EQ(layers[1], cell->theSevenColor());
    EXPECT_EQ(layers[3], cell->theThirtyColor());
    EXPECT_EQ(cell->theFifteenColor()->frame(), (platform::Rect{131, 39, 38, 15}));
    EXPECT_EQ(cell->theFifteenColor()->backgroundColor(), kSignedPink);
    EXPECT_EQ(layers[4], cell->theSevenLabel());
    EXPECT_EQ(cell->theSevenLabel()->text(), "7天");
    EXPECT_EQ(cell->theFifteenLabel()->text(), "15天");
    EXPECT_EQ(cell->theThirtyLabel()->frame(), (platform::Rect{262, 14, 38, 15}));
    EXPECT_EQ(cell->theThirtyLabel()->font().size, 16);
    EXPECT_EQ(layers[7], cell->redMoveingView());
    EXPECT_EQ(cell->redMoveingView()->frame(), (platform::Rect{0, 39, 0, 15}));
    EXPECT_EQ(cell->redMoveingView()->backgroundColor(), kRed);
    EXPECT_EQ(layers[8], cell->maskView());
    EXPECT_EQ(cell->maskView()->frame(), (platform::Rect{0, 39, kWidth, 15}));
    const char* bonuses[] = {"￥0.2", "￥0.3", "￥1"};
    for (int i = 0; i < 3; ++i) {
        auto label = std::dynamic_pointer_cast<platform::Label>(layers[9 + static_cast<std::size_t>(i)]);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), bonuses[i]);
        EXPECT_EQ(label->textColor(), platform::Color::whiteColor());
        EXPECT_EQ(label->font().size, 12);
    }
}

TEST_F(StreakBarCellTest, TheFillMovesToTheRecordsCountInOneSecond) {
    GlobalInfo::getInstance().signModel()->sign_num = "7";
    cell->updateRedMovingViewFrame();
    EXPECT_EQ(cell->redMoveingView()->frame(), (platform::Rect{0, 39, 81, 15}));
    auto moving = platform::Animator::shared().runningFor(*cell->redMoveingView());
    ASSERT_EQ(moving.size(), 1u);
    EXPECT_DOUBLE_EQ(moving[0].duration, 1.0);
    platform::RunLoop::main().advance(1.1);

    for (const auto& [count, width] : {std::pair{"", 0.0}, std::pair{"15", 169.0}, std::pair{"x", 0.0}}) {
        GlobalInfo::getInstance().signModel()->sign_num = count;
        cell->updateRedMovingViewFrame();
        EXPECT_EQ(cell->redMoveingView()->frame().width(), width) << count;
    }
}

TEST_F(StreakBarCellTest, MaskLeavesOpenOnlyTheTrackLineAndCapsules) {
    const auto& mask = *cell->maskView();
    const auto lefts = SignMovingTableViewCell::capsuleLefts(kWidth);
    // The track line is open over the whole width.
    for (double x : {0.5, 20.0, lefts[0] + 19, 100.0, kWidth - 0.5}) EXPECT_FALSE(mask.paints({x, 7.5})) << x;
    for (double left : lefts) {
        // Inside each capsule, top to bottom, open.
        for (double y : {0.5, 3.0, 12.0, 14.5}) EXPECT_FALSE(mask.paints({left + 19, y})) << left << "," << y;
        // Its corners are rounded: just outside the arcs is painted.
        EXPECT_TRUE(mask.paints({left + 0.5, 0.5}));
        EXPECT_TRUE(mask.paints({left + 37.5, 0.5}));
        EXPECT_TRUE(mask.paints({left + 0.5, 14.5}));
        EXPECT_TRUE(mask.paints({left + 37.5, 14.5}));
        // Right beside a capsule, above and below the track, painted.
        EXPECT_TRUE(mask.paints({left - 1, 3}));
        EXPECT_TRUE(mask.paints({left + 39, 12}));
    }
    for (double x : {1.0, 30.0, 100.0, 200.0, kWidth - 1}) {
        EXPECT_TRUE(mask.paints({x, 3})) << x;
        EXPECT_TRUE(mask.paints({x, 12})) << x;
    }
    EXPECT_EQ(mask.paintedOutlines().size(), 2u);
}

std::shared_ptr<SignMovingTableViewCell> barOf(const SignViewController& screen) {
    return std::dynamic_pointer_cast<SignMovingTableViewCell>(screen.tableView()->cellForRow({1, 0}));
}

TEST_F(SignScreenTest, BarFollowsTheStreakPastTheSevenDayMilestone) {
    open();
    ASSERT_TRUE(barOf(*screen));
    EXPECT_EQ(barOf(*screen)->redMoveingView()->frame().width(), 31);  // 5 days: 5u = 31
    tapSign();
    settle();
    EXPECT_EQ(barOf(*screen)->redMoveingView()->frame().width(), 37);

    // The next day the state is fetched again and a sign-in reaches 7 days.
    advance(kDay);
    open();
    EXPECT_EQ(countText(), "6天");
    tapSign();
    settle();
    EXPECT_EQ(countText(), "7天");
    auto packet = std::dynamic_pointer_cast<RedPacketView>(platform::PopupPresenter::shared().content());
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->amountLabel()->text(), "+ 0.30");
    EXPECT_EQ(barOf(*screen)->redMoveingView()->frame(), (platform::Rect{0, 39, 81, 15}));
}

}  // namespace
