/*
 * Checks the pure helpers behind the guide: the picture set for a device kind and screen length,
 * the current page from a scroll offset, and whether a page has a next one or is the last.
 */
#include <gtest/gtest.h>

#include "core/guide/guide_pages.h"

namespace pelvar {
namespace {

// Only phones and unknown devices with a 480-point longer side get the _4S pictures; a tablet of
// that length does not.
TEST(GuidePages, PictureSetFollowsDeviceAndScreen) {
    struct Case {
        DeviceKind kind;
        double longerSide;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {DeviceKind::Phone, 480, "IntroductionView1_4S", "IntroductionView5_4S"},
        {DeviceKind::Unknown, 480, "IntroductionView1_4S", "IntroductionView5_4S"},
        {DeviceKind::Phone, 568, "IntroductionView1", "IntroductionView5"},
        {DeviceKind::Phone, 667, "IntroductionView1", "IntroductionView5"},
        {DeviceKind::Tablet, 480, "IntroductionView1", "IntroductionView5"},
        {DeviceKind::Tablet, 1024, "IntroductionView1", "IntroductionView5"},
    };
    for (const auto& c : cases) {
        const auto names = guideCoverImageNames(c.kind, c.longerSide);
        ASSERT_EQ(names.size(), 5u);
        EXPECT_EQ(names.front(), c.first);
        EXPECT_EQ(names.back(), c.last);
    }
    EXPECT_EQ(guideCoverImageNames(DeviceKind::Phone, 568)[2], "IntroductionView3");
}

// The page width is 1600 / 5 = 320 and the page is the offset divided by it, rounded down, so 1279
// gives 3. A negative offset, a zero content width or zero pages each give 0.
TEST(GuidePages, CurrentPageCountsOnlyPagesFullyInView) {
    // Five pages of 320 points.
    EXPECT_EQ(guideCurrentPage(0, 1600, 5), 0);
    EXPECT_EQ(guideCurrentPage(319, 1600, 5), 0);
    EXPECT_EQ(guideCurrentPage(320, 1600, 5), 1);
    EXPECT_EQ(guideCurrentPage(1279, 1600, 5), 3);
    EXPECT_EQ(guideCurrentPage(1280, 1600, 5), 4);
    EXPECT_EQ(guideCurrentPage(-40, 1600, 5), 0);  // bouncing before the first page
    EXPECT_EQ(guideCurrentPage(100, 0, 5), 0);
    EXPECT_EQ(guideCurrentPage(100, 1600, 0), 0);
}

// A page has a next one while it is below count minus one; with a single page, page 0 is the last.
TEST(GuidePages, NextAndLast) {
    EXPECT_TRUE(guideHasNext(0, 5));
    EXPECT_TRUE(guideHasNext(3, 5));
    EXPECT_FALSE(guideHasNext(4, 5));
    EXPECT_FALSE(guideIsLast(3, 5));
    EXPECT_TRUE(guideIsLast(4, 5));
    EXPECT_TRUE(guideIsLast(0, 1));
    EXPECT_FALSE(guideHasNext(0, 1));
}

}  // namespace
}  // namespace pelvar
