/*
 * Checks RotateRefreshHeader as built by UIUtil's factory and installed on a 320×400 list inside a
 * visible window. spin() returns the layer animation stored under kRotationAnimationKey on the
 * header's gifView, so tests can see when the rotation starts and stops. The tests cover the
 * default per-state image, durations and titles, the subview layout, frame animation when several
 * pictures are set, and a taller picture growing the header. They also cover
 * UIUtil::refreshHeader, which ends a refresh with a success or failure title that reverts to the
 * idle title after half a second without keeping the header alive.
 */
#include <gtest/gtest.h>

#include "core/rotate_refresh_header.h"
#include "core/ui_util.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "utils_fixture.h"

namespace pelvar {
namespace {

using platform::RefreshState;

class RotateRefreshHeaderTest : public testing::UtilsTest {
protected:
    void SetUp() override {
        UtilsTest::SetUp();
        window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        window->makeKeyAndVisible();
        list = std::make_shared<platform::ScrollView>(platform::Rect{0, 0, 320, 400});
        list->setContentSize({320, 1000});
        window->addSubview(list);
        // The block only counts calls, so tests can check that each begin yields one refresh.
        header = UIUtil::getInstance().getRotateAnimationHeaderWithRefreshingBlock([this] { ++refreshes; });
        platform::RefreshHeader::install(*list, header);
    }
    // Null when no rotation animation is attached; that is how the tests tell spinning from still.
    const platform::LayerAnimation* spin() { return header->gifView()->layer().animation(kRotationAnimationKey); }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::ScrollView> list;
    std::shared_ptr<RotateRefreshHeader> header;
    int refreshes = 0;
};

TEST_F(RotateRefreshHeaderTest, TheApplicationsHeader) {
    // The last-updated label is hidden, leaving only the picture and the state text.
    EXPECT_TRUE(header->lastUpdatedTimeLabel().isHidden());
    for (auto state : {RefreshState::Idle, RefreshState::Pulling, RefreshState::Refreshing, RefreshState::WillRefresh}) {
        ASSERT_EQ(header->stateImages()[state].size(), 1u);
        EXPECT_EQ(header->stateImages()[state][0].name(), "RefreshImage");
        EXPECT_DOUBLE_EQ(header->stateDurations()[state], 0.1);
    }
    EXPECT_EQ(header->title(RefreshState::Idle), "下拉刷新");
    EXPECT_EQ(header->title(RefreshState::Pulling), "松开刷新");
    EXPECT_EQ(header->title(RefreshState::Refreshing), "正在刷新");
    EXPECT_EQ(header->stateLabel().text(), "下拉刷新");
    // The picture above the state text.
    EXPECT_EQ(header->gifView()->frame(), (platform::Rect{0, -10, 320, 54}));
    EXPECT_EQ(header->gifView()->contentMode(), platform::ContentMode::Center);
    EXPECT_EQ(header->stateLabel().frame(), (platform::Rect{0, 40, 320, 14}));
    // Both texts hidden: the picture fills the header.
    header->stateLabel().setHidden(true);
    header->placeSubviews();
    // placeSubviews has to run again after the label is hidden; with no text visible the picture
    // fills the header from y = 0.
    EXPECT_EQ(header->gifView()->frame(), (platform::Rect{0, 0, 320, 54}));
}

TEST_F(RotateRefreshHeaderTest, SpinsExactlyWhileRefreshing) {
    header->beginRefreshing();
    ASSERT_TRUE(spin());
    // The spin has no end: a cumulative rotation about y that repeats forever, taking 4 s to reach
    // the checked angle each cycle.
    EXPECT_EQ(spin()->keyPath, "transform.rotation.y");
    EXPECT_FLOAT_EQ(static_cast<float>(*spin()->toValue), 18.849556f);
    EXPECT_EQ(spin()->duration, 4);
    EXPECT_TRUE(spin()->cumulative);
    EXPECT_TRUE(spin()->repeatsForever());
    EXPECT_EQ(header->gifView()->image()->name(), "RefreshImage");
    // beginTime identifies this animation, so an unchanged value after the repeated setState shows
    // that no second spin was added.
    const double began = spin()->beginTime;
    advance(1);
    header->setState(RefreshState::Refreshing);  // again: ignored, no second spin
    EXPECT_EQ(spin()->beginTime, began);
    settle();
    EXPECT_EQ(refreshes, 1);
    header->endRefreshing();
    // Ending removes the rotation and also stops any frame animation on the gifView.
    EXPECT_FALSE(spin());
    EXPECT_FALSE(header->gifView()->isAnimating());
}

TEST_F(RotateRefreshHeaderTest, PicturesAnimateAndFollowThePull) {
    const std::vector<platform::Image> frames{platform::Image::placeholder("f0"), platform::Image::placeholder("f1"),
                                              platform::Image::placeholder("f2")};
    // Without a duration, Idle gets 0.1 s per frame, so three frames give 0.3 s.
    header->setImages(frames, RefreshState::Idle);
    header->setImages(frames, 0.9, RefreshState::Refreshing);
    EXPECT_DOUBLE_EQ(header->stateDurations()[RefreshState::Idle], 0.3);
    struct Case {
        double percent;
        const char* shown;
    };
    // While idle, the pull percent picks a frame: 0.34 × 3 = 1.02 shows f1, 0.99 shows f2, and 1
    // or more holds at the last frame.
    for (const Case& c : {Case{0, "f0"}, Case{0.34, "f1"}, Case{0.99, "f2"}, Case{1.0, "f2"}, Case{3.0, "f2"}}) {
        header->setPullingPercent(c.percent);
        EXPECT_EQ(header->gifView()->image()->name(), c.shown) << c.percent;
    }
    header->beginRefreshing();
    // With several refreshing frames the header animates them instead of spinning: no rotation,
    // and 3 frames over the 0.9 s given.
    EXPECT_FALSE(spin());
    EXPECT_TRUE(header->gifView()->isAnimating());
    EXPECT_EQ(header->gifView()->animationImages().size(), 3u);
    EXPECT_DOUBLE_EQ(header->gifView()->animationDuration(), 0.9);
    header->endRefreshing();
    EXPECT_FALSE(header->gifView()->isAnimating());
}

TEST_F(RotateRefreshHeaderTest, ATallerPictureMakesTheHeaderTaller) {
    header->setImages(std::nullopt, 1, RefreshState::Idle);  // a missing list changes nothing
    EXPECT_EQ(header->stateImages()[RefreshState::Idle].size(), 1u);
    // An 80-point picture raises the header to 80 points and moves it to y = -80; a later 20-point
    // picture does not shrink it back.
    header->setImages(std::vector{platform::Image::placeholder("tall", {40, 80})}, RefreshState::Pulling);
    EXPECT_EQ(header->frame(), (platform::Rect{0, -80, 320, 80}));
    header->setImages(std::vector{platform::Image::placeholder("short", {40, 20})}, RefreshState::Pulling);
    EXPECT_EQ(header->frame().height(), 80);
}

TEST_F(RotateRefreshHeaderTest, FailedReloadShowsForHalfASecond) {
    header->beginRefreshing();
    settle();
    // Passing false ends the refresh, so the state is already Idle, but the failure title is shown
    // in place of the idle one.
    UIUtil::getInstance().refreshHeader(header, false);
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_EQ(header->stateLabel().text(), "刷新失败");
    // At 0.49 s the failure title still shows and at 0.51 s the idle title is back, so the revert
    // comes at 0.5 s.
    advance(0.49);
    EXPECT_EQ(header->stateLabel().text(), "刷新失败");
    advance(0.02);
    EXPECT_EQ(header->stateLabel().text(), "下拉刷新");
}

TEST_F(RotateRefreshHeaderTest, TwoQuickEndsEachResetOnTheirOwn) {
    header->beginRefreshing();
    UIUtil::getInstance().refreshHeader(header, true);
    EXPECT_EQ(header->stateLabel().text(), "刷新成功");
    // The second end at 0.3 s starts its own 0.5 s timer; at 0.51 s the first timer has already
    // restored the idle title, cutting the failure text short, and the second firing at 0.8 s
    // leaves it idle.
    advance(0.3);
    header->beginRefreshing();
    UIUtil::getInstance().refreshHeader(header, false);
    EXPECT_EQ(header->stateLabel().text(), "刷新失败");
    advance(0.21);  // 0.5 s after the first end
    EXPECT_EQ(header->stateLabel().text(), "下拉刷新");
    advance(0.3);
    EXPECT_EQ(header->stateLabel().text(), "下拉刷新");
}

TEST_F(RotateRefreshHeaderTest, HeaderGoneBeforeItsResetIsLeftAlone) {
    header->beginRefreshing();
    UIUtil::getInstance().refreshHeader(header, true);
    header->removeFromSuperview();
    std::weak_ptr<RotateRefreshHeader> gone = header;
    header.reset();
    EXPECT_TRUE(gone.expired());  // the pending reset does not hold it
    // The pending reset fires after the header is gone and must neither revive nor touch it.
    advance(1);
    UIUtil::getInstance().refreshHeader(nullptr, true);  // nothing to end
    EXPECT_TRUE(gone.expired());
}

}  // namespace
}  // namespace pelvar
