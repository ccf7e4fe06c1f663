/*
 * Checks the app's screen-proportion helpers, its text measuring, and the busy indicator style
 * built on BusyFlipView, using the fixture's virtual clock. Proportions are shares of a 320 by 568
 * reference screen. Text sizes use wide characters one em across and a line height of 1.2 em. The
 * flip view gets its picture and rotation only once it has a superview, and every layout restarts
 * the rotation.
 */
#include "core/ui_util.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/busy_flip_view.h"
#include "platform/kit/busy_indicator.h"
#include "platform/ui/animation.h"
#include "tests/ui/ui_test_fixture.h"

namespace pelvar {
namespace {

using platform::Font;
using platform::Size;

using UIUtilTest = platform::testing::UiTest;

TEST_F(UIUtilTest, ProportionsAreSharesOfTheReferenceScreen) {
    EXPECT_EQ(&UIUtil::getInstance(), &UIUtil::getInstance());
    // 160 of 320 points is 0.5; heights are shares of 568.
    EXPECT_FLOAT_EQ(UIUtil::getWidthProportionFor5(160), 0.5f);
    EXPECT_FLOAT_EQ(UIUtil::getHeigtProportionFor5(0), 0.0f);
    EXPECT_FLOAT_EQ(UIUtil::getHeigtProportionFor5(70), 70.0f / 568.0f);
    // The guide's enter button on a 320 x 568 screen.
    float w = 320, h = 568;
    EXPECT_NEAR(w * UIUtil::getWidthProportionFor5(282), 282, 1e-4);
    // 568 minus the two bottom margins, 40 and 70, puts the button's top at 458.
    EXPECT_NEAR(h - (h * UIUtil::getHeigtProportionFor5(40) + h * UIUtil::getHeigtProportionFor5(70)), 458, 1e-3);
}

TEST_F(UIUtilTest, TextMeasureWrapsWithinTheWidthAndKeepsFractions) {
    Font font = Font::system(14);
    std::string text = "Several words of Latin text that need more than one line 以及一些中文字符";
    Size narrow = UIUtil::getTextCGSize(text, font, {100, 10000});
    Size wide = UIUtil::getTextCGSize(text, font, {300, 10000});
    EXPECT_LE(narrow.width, 100);
    EXPECT_GT(narrow.height, wide.height);
    EXPECT_LE(wide.width, 300);
    double lines = narrow.height / font.lineHeight();
    // The narrow height must be a whole number of lines.
    EXPECT_NEAR(lines, std::round(lines), 1e-9);
    EXPECT_NE(font.lineHeight(), std::floor(font.lineHeight()));  // 16.8: fractions kept

    struct Case {
        std::string text;
        double width;
    };
    // Wide characters are one em, so 2 × 14 = 28; "ab" is 14 at half an em each; the last width
    // sums each character's share of 14 points.
    for (const Case& c : {Case{"中文", 28}, Case{"ab", 14}, Case{"", 0}, Case{"Hi there", 0.65 * 14 + 0.25 * 14 + 0.25 * 14 + 0.33 * 14 + 0.5 * 14 * 3 + 0.33 * 14}}) {
        Size s = UIUtil::getTextCGSize(c.text, font, {10000, 10000});
        EXPECT_NEAR(s.width, c.width, 1e-9) << c.text;
        EXPECT_NEAR(s.height, c.text.empty() ? 0 : 16.8, 1e-9) << c.text;
    }
    // CJK breaks between any two characters; a long Latin word breaks when it must.
    EXPECT_DOUBLE_EQ(UIUtil::getTextCGSize("一二三四五", font, {30, 0}).height, 16.8 * 3);
    EXPECT_LE(UIUtil::getTextCGSize("abcdefghijklmnopqrstuvwxyz", font, {50, 0}).width, 50);
    // The height limit cuts to whole lines, at least one.
    EXPECT_DOUBLE_EQ(UIUtil::getTextCGSize("一二三四五", font, {30, 20}).height, 16.8);
    // The largest height there is means no limit.
    EXPECT_DOUBLE_EQ(UIUtil::getTextCGSize("一二三四五", font, {30, std::numeric_limits<double>::max()}).height, 16.8 * 3);
    EXPECT_DOUBLE_EQ(UIUtil::getTextCGSize("一二三四五", font, {30, std::numeric_limits<double>::infinity()}).height, 16.8 * 3);
    // Zero width and height set no limit, so the newline alone makes the second line.
    EXPECT_DOUBLE_EQ(UIUtil::getTextCGSize("a\nb", font, {0, 0}).height, 16.8 * 2);
}

TEST_F(UIUtilTest, InitialHUDStyleStylesTheIndicatorWithTheFlipView) {
    UIUtil::getInstance().initialHUDStyle();
    auto& hud = platform::BusyIndicator::shared();
    EXPECT_EQ(hud.backgroundColor(), platform::Color::black().withAlpha(0.8));
    EXPECT_EQ(hud.foregroundColor(), platform::Color::whiteColor());
    ASSERT_TRUE(hud.errorImage());
    EXPECT_EQ(hud.errorImage()->name(), "Toast_errorImage");
    hud.show();
    auto flip = std::dynamic_pointer_cast<BusyFlipView>(hud.busyView());
    // Once shown, the shared indicator's busy view is a flip view.
    ASSERT_TRUE(flip);
    EXPECT_EQ(flip->strokeThickness(), 2);
    EXPECT_EQ(flip->radius(), 24);
    EXPECT_EQ(flip->strokeColor(), platform::Color::whiteColor());
    EXPECT_EQ(flip->frame().size, (Size{60, 60}));
}

TEST_F(UIUtilTest, FlipViewAddsPictureOnceAndRestartsOnLayout) {
    auto flip = std::make_shared<BusyFlipView>(platform::Rect{0, 0, 60, 60});
    flip->setStrokeThickness(2);
    flip->setRadius(24);
    EXPECT_EQ(flip->contentImageView(), nullptr);  // no layout outside a superview
    auto box = std::make_shared<platform::View>(platform::Rect{0, 0, 100, 100});
    box->addSubview(flip);
    auto picture = flip->contentImageView();
    ASSERT_TRUE(picture);
    // The 45-point picture is centred in the 60-point view: (60 − 45) / 2 = 7.5.
    EXPECT_EQ(picture->frame(), (platform::Rect{7.5, 7.5, 45, 45}));
    EXPECT_EQ(picture->image()->name(), "LoadingFlipImage");
    const auto* a = picture->layer().animation("rotationAnimation");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->keyPath, "transform.rotation.y");
    // 18.849556 equals 6 × 3.14159265, the same turn the layer animation test uses.
    EXPECT_FLOAT_EQ(static_cast<float>(*a->toValue), 18.849556f);
    EXPECT_EQ(*a->fromValue, 0);
    EXPECT_EQ(a->duration, 4);
    EXPECT_TRUE(a->cumulative);
    EXPECT_TRUE(a->repeatsForever());

    advance(1);
    EXPECT_GT(*picture->layer().presentationValue("transform.rotation.y"), 0);
    flip->setStrokeColor(platform::Color::redColor());  // stored, nothing restarts
    EXPECT_GT(*picture->layer().presentationValue("transform.rotation.y"), 0);
    flip->setFrame({10, 10, 60, 60});  // a layout restarts the flip; the picture stays put
    EXPECT_EQ(*picture->layer().presentationValue("transform.rotation.y"), 0);
    EXPECT_EQ(flip->contentImageView(), picture);
    EXPECT_EQ(picture->frame(), (platform::Rect{7.5, 7.5, 45, 45}));
    flip->removeFromSuperview();
    // Re-adding the view lays it out, so the rotation starts again from 0 even though a second
    // passed while it was detached.
    advance(1);
    box->addSubview(flip);
    EXPECT_EQ(*picture->layer().presentationValue("transform.rotation.y"), 0);
}

}  // namespace
}  // namespace pelvar
