/*
 * Exercises the guide pager on its own, outside a full launch. Each test builds a guide with fresh
 * enter and skip buttons, makes it the window's root and settles the layout. Layout is checked on
 * the 320 by 568 reference screen and on a larger one. Scrolling, tapping and swiping then show
 * when the enter button fades in and when the end action runs. The end action counts its calls in
 * ended, so a test can tell whether the guide finished and how often.
 */
#include <gtest/gtest.h>

#include "core/guide/guide_pager_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/finger.h"
#include "platform/ui/image_view.h"
#include "platform/ui/page_control.h"
#include "startup_fixture.h"

namespace pelvar {
namespace {

class GuidePagerTest : public testing::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        window = makeWindow();
    }
    // The second name list is passed empty; the end action is attached only when withEndAction is
    // true, so one test can check a guide without it.
    std::shared_ptr<GuidePagerController> showGuide(std::vector<std::string> names, bool withEndAction = true) {
        enter = platform::Button::make();
        skip = platform::Button::make();
        auto guide = std::make_shared<GuidePagerController>(std::move(names), std::vector<std::string>{}, enter, skip);
        if (withEndAction) guide->didSelectedEnter = [this] { ++ended; };
        window->setRootViewController(guide);
        settle();
        return guide;
    }
    static std::vector<std::string> fivePages() {
        return {"IntroductionView1", "IntroductionView2", "IntroductionView3", "IntroductionView4",
                "IntroductionView5"};
    }
    // Sets the offset directly instead of swiping, then advances the clock half a second so the
    // alpha changes have finished.
    void scrollTo(GuidePagerController& guide, double x) {
        guide.pagingScrollView->setContentOffset({x, 0});
        advance(0.5);  // let the fades finish
    }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<platform::Button> enter;
    std::shared_ptr<platform::Button> skip;
    int ended = 0;
};

TEST_F(GuidePagerTest, LayoutOnTheReferenceScreen) {
    auto guide = showGuide(fivePages());
    // On the reference screen enter is 282 by 70 and centred, since (320 - 282) / 2 = 19, with its
    // bottom 40 points above the foot (568 - 40 - 70 = 458). Skip is 60 points square and 16 from
    // the right edge (320 - 16 - 60 = 244). Both buttons send the same enter: action.
    EXPECT_EQ(enter->frame(), platform::Rect(19, 458, 282, 70));
    EXPECT_EQ(skip->frame(), platform::Rect(244, 20, 60, 60));
    EXPECT_EQ(enter->alpha(), 0);
    EXPECT_EQ(skip->alpha(), 1);
    EXPECT_EQ(enter->actionNames(), std::vector<std::string>{"enter:"});
    EXPECT_EQ(skip->actionNames(), std::vector<std::string>{"enter:"});

    auto& scroll = *guide->pagingScrollView;
    EXPECT_TRUE(scroll.isPagingEnabled());
    EXPECT_FALSE(scroll.showsHorizontalScrollIndicator());
    EXPECT_FALSE(scroll.showsVerticalScrollIndicator());
    // Five pages of 320 points side by side give a content width of 1600.
    EXPECT_EQ(scroll.contentSize(), platform::Size(1600, 568));
    ASSERT_EQ(guide->scrollViewPages.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& page = guide->scrollViewPages[i];
        EXPECT_EQ(page->frame(), platform::Rect(320.0 * i, 0, 320, 568));
        EXPECT_EQ(page->contentMode(), platform::ContentMode::ScaleAspectFit);
        ASSERT_TRUE(page->image());
        EXPECT_EQ(page->image()->name(), "IntroductionView" + std::to_string(i + 1));
    }
    EXPECT_EQ(guide->pageControl->numberOfPages(), 5);
    EXPECT_FALSE(guide->pageControl->superview());  // no page dots
    EXPECT_EQ(guide->pageControl->frame(), platform::Rect(0, 538, 320, 30));
    EXPECT_EQ(guide->preferredStatusBarStyle(), platform::StatusBarStyle::LightContent);
}

TEST_F(GuidePagerTest, LayoutScalesWithTheScreen) {
    ASSERT_TRUE(platform::Screen::main().setSize({375, 667}));
    window = makeWindow();
    showGuide(fivePages());
    // Each size is scaled from the reference screen by 375 / 320 for widths and 667 / 568 for
    // heights, so enter comes out about 330.5 wide.
    const double width = 375.0 * 282 / 320, height = 667.0 * 70 / 568;
    EXPECT_DOUBLE_EQ(enter->frame().width(), width);
    EXPECT_DOUBLE_EQ(enter->frame().x(), (375 - width) / 2);
    EXPECT_DOUBLE_EQ(enter->frame().maxY(), 667 - 667.0 * 40 / 568);
    EXPECT_DOUBLE_EQ(enter->frame().height(), height);
    EXPECT_DOUBLE_EQ(skip->frame().width(), 375.0 * 60 / 320);
    EXPECT_DOUBLE_EQ(skip->frame().maxX(), 375 - 375.0 * 16 / 320);
}

// A page counts only when fully in view. At 1279 the last page, which starts at 1280, is not yet
// in view, so the page is 3 and enter stays hidden. Moving back just 5 points hides enter again
// and brings back the page control.
TEST_F(GuidePagerTest, EnterButtonFadesInOnlyWithLastPageFullyInView) {
    auto guide = showGuide(fivePages());
    scrollTo(*guide, 1279);
    EXPECT_EQ(guide->pageControl->currentPage(), 3);
    EXPECT_EQ(enter->alpha(), 0);

    scrollTo(*guide, 1280);
    EXPECT_EQ(guide->pageControl->currentPage(), 4);
    EXPECT_EQ(enter->alpha(), 1);
    EXPECT_EQ(guide->pageControl->alpha(), 0);

    scrollTo(*guide, 1275);  // back by a few points
    EXPECT_EQ(enter->alpha(), 0);
    EXPECT_EQ(guide->pageControl->alpha(), 1);
    EXPECT_EQ(skip->alpha(), 1);
    EXPECT_EQ(ended, 0);
}

// Tapping skip on the first page runs the end action once and takes the guide's view off the
// window.
TEST_F(GuidePagerTest, SkipEndsTheGuideFromTheFirstPage) {
    auto guide = showGuide(fivePages());
    ASSERT_TRUE(platform::Finger::tap(*skip));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(guide->view()->superview());
}

// enter adds a 0.7 second ease-in-ease-out fade to both the guide's view and the window's view,
// runs the end action and removes the guide.
TEST_F(GuidePagerTest, EnterFadesTheGuideAway) {
    auto guide = showGuide(fivePages());
    auto windowView = guide->view()->superview();
    ASSERT_TRUE(windowView);
    guide->enter();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(guide->view()->superview());
    for (const platform::View* v : {guide->view().get(), windowView.get()}) {
        const auto* fade = v->layer().animation("kCATransition");
        ASSERT_TRUE(fade);
        EXPECT_EQ(fade->transitionType, "fade");
        EXPECT_DOUBLE_EQ(fade->duration, 0.7);
        EXPECT_EQ(fade->timing, platform::TimingFunction::EaseInEaseOut);
    }
}

TEST_F(GuidePagerTest, WithoutEndActionTheGuideCannotBeLeft) {
    auto guide = showGuide(fivePages(), false);
    guide->enter();
    EXPECT_TRUE(guide->view()->superview());
}

// From the last page a right swipe heads back towards the previous page without ending; a left
// swipe, past the last page, ends the guide.
TEST_F(GuidePagerTest, SwipingOnPastTheLastPageEndsTheGuide) {
    auto guide = showGuide(fivePages());
    scrollTo(*guide, 1280);
    ASSERT_TRUE(platform::Finger::swipe(*guide->pagingScrollView, platform::SwipeDirection::Right));
    advance(1);
    EXPECT_EQ(ended, 0);  // back towards the previous page
    scrollTo(*guide, 1280);
    ASSERT_TRUE(platform::Finger::swipe(*guide->pagingScrollView, platform::SwipeDirection::Left));
    advance(1);
    EXPECT_EQ(ended, 1);
}

// On the first page a left swipe only moves on to page 1.
TEST_F(GuidePagerTest, SwipingLeftOnAnEarlierPageOnlyPages) {
    auto guide = showGuide(fivePages());
    ASSERT_TRUE(platform::Finger::swipe(*guide->pagingScrollView, platform::SwipeDirection::Left));
    advance(1);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(guide->pageControl->currentPage(), 1);
}

// With one page it is already the last, so enter shows at once; the content is one point wider
// than the page (321) so the scroll view can still be dragged.
TEST_F(GuidePagerTest, ASinglePageShowsBothButtonsAndStillDrags) {
    auto guide = showGuide({"IntroductionView1"});
    EXPECT_EQ(enter->alpha(), 1);
    EXPECT_EQ(skip->alpha(), 1);
    EXPECT_EQ(guide->pagingScrollView->contentSize().width, 321);
    EXPECT_TRUE(guide->isLast(*guide->pageControl));
    EXPECT_FALSE(guide->hasNext(*guide->pageControl));
}

}  // namespace
}  // namespace pelvar
