/*
 * Tests the free functions that put a red dot on a tab bar item. redBadgeFrame gives a 10 by 10
 * frame for a bar size and item index. showBadgeOnItemIndex adds a red round dot tagged with the
 * index plus kRedBadgeTagBase, once per item. The hide and remove functions take away direct
 * subviews carrying that item's tag.
 */
#include <gtest/gtest.h>

#include "core/ui/tab_bar_red_badge.h"
#include "platform/ui/color.h"
#include "platform/ui/view.h"

namespace pelvar {
namespace {

// Looks only at direct subviews, the same level the badge functions work on.
std::vector<std::shared_ptr<platform::View>> dotsOf(const platform::View& bar, int index) {
    std::vector<std::shared_ptr<platform::View>> dots;
    for (const auto& v : bar.subviews())
        if (v->tag() == index + kRedBadgeTagBase) dots.push_back(v);
    return dots;
}

TEST(TabBarRedBadgeTest, PlacesTheDotInSinglePrecisionRoundedUp) {
    struct Case {
        platform::Size bar;
        int index;
        platform::Point origin;
    };
    // Each case pairs a bar size and item index with the expected origin. The 49-point-tall bar
    // puts the dot at y 5 in every case, and the origin moves with both width and index.
    const Case cases[] = {
        {{375, 49}, 3, {338, 5}}, {{320, 49}, 3, {288, 5}}, {{414, 49}, 0, {63, 5}}, {{375, 49}, 1, {150, 5}},
    };
    for (const auto& c : cases) {
        const auto frame = redBadgeFrame(c.bar, c.index);
        EXPECT_EQ(frame.origin, c.origin) << c.bar.width << " item " << c.index;
        EXPECT_EQ(frame.size, (platform::Size{10, 10}));
    }
}

TEST(TabBarRedBadgeTest, ShowsOneRedRoundDotPerItem) {
    auto bar = std::make_shared<platform::View>(platform::Rect{0, 618, 375, 49});
    showBadgeOnItemIndex(*bar, 3);
    // Showing item 3 twice must still leave a single dot for it.
    showBadgeOnItemIndex(*bar, 3);
    showBadgeOnItemIndex(*bar, 1);
    const auto dots = dotsOf(*bar, 3);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0]->frame(), (platform::Rect{338, 5, 10, 10}));
    EXPECT_EQ(dots[0]->backgroundColor(), platform::Color::redColor());
    // A corner radius of half the 10-point side makes the square dot a circle.
    EXPECT_EQ(dots[0]->layer().cornerRadius(), 5);

    hideBadgeOnItemIndex(*bar, 3);
    EXPECT_TRUE(dotsOf(*bar, 3).empty());
    EXPECT_EQ(dotsOf(*bar, 1).size(), 1u);
    // The one subview left is item 1's dot.
    hideBadgeOnItemIndex(*bar, 3);  // nothing to hide: no change
    EXPECT_EQ(bar->subviews().size(), 1u);
}

TEST(TabBarRedBadgeTest, RemovesEveryDirectSubviewWithTheItemsTag) {
    auto bar = std::make_shared<platform::View>(platform::Rect{0, 0, 375, 49});
    for (int i = 0; i < 2; ++i) {
        auto stray = std::make_shared<platform::View>();
        // Tag 890 is item 2's tag, matching the 3 + 888 used for item 3 elsewhere.
        stray->setTag(890);
        bar->addSubview(stray);
    }
    auto nested = std::make_shared<platform::View>();
    auto inner = std::make_shared<platform::View>();
    inner->setTag(890);
    nested->addSubview(inner);
    bar->addSubview(nested);
    // Both direct strays go. The nested view with the same tag survives because only the bar's own
    // children are searched, so the bar keeps just the container.
    removeBadgeOnItemIndex(*bar, 2);
    EXPECT_EQ(bar->subviews().size(), 1u);
    EXPECT_EQ(nested->subviews().size(), 1u);
}

}  // namespace
}  // namespace pelvar
