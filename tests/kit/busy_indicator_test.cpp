/*
 * Tests the shared busy indicator: a plain busy showing, a showing with a clear mask that blocks
 * touches, an error showing that hides itself after a delay, a fading dismiss, and its style
 * settings. The fixture installs a factory, so every busy view the indicator makes is a
 * RecordingBusyView kept in `made`. Each view logs its setter calls and every move into or out of
 * a superview, which lets tests check the order of setup and how views are reused. The indicator
 * is one shared instance across all tests. Time is driven by advance() and checked with now().
 */
#include "platform/kit/busy_indicator.h"

#include <gtest/gtest.h>

#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/finger.h"
#include "tests/ui/ui_test_fixture.h"

namespace platform {
namespace {

// A busy view that records what the indicator does to it.
class RecordingBusyView : public BusyView {
public:
    using BusyView::BusyView;
    // The three setters log their name and then pass the value to the base view, so the real value
    // can still be read back.
    void setStrokeThickness(double t) override {
        calls.push_back("strokeThickness");
        BusyView::setStrokeThickness(t);
    }
    void setStrokeColor(Color c) override {
        calls.push_back("strokeColor");
        BusyView::setStrokeColor(c);
    }
    void setRadius(double r) override {
        calls.push_back("radius");
        BusyView::setRadius(r);
    }
    // Logs "added" or "removed" according to whether the view has a superview after the move.
    void didMoveToSuperview() override { calls.push_back(superview() ? "added" : "removed"); }
    std::vector<std::string> calls;
};

class BusyIndicatorTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Captures the fixture, so `made` grows by one for each view the indicator creates. The
        // stored pointers keep views alive after the indicator drops them.
        hud().setBusyViewFactory([this](Rect frame) {
            auto v = std::make_shared<RecordingBusyView>(frame);
            made.push_back(v);
            return v;
        });
    }
    static BusyIndicator& hud() { return BusyIndicator::shared(); }
    std::vector<std::shared_ptr<RecordingBusyView>> made;
};

TEST_F(BusyIndicatorTest, ShowCentresTheBusyViewAndLetsTouchesPass) {
    auto button = Button::make(ButtonType::System, {10, 300, 300, 40});
    int taps = 0;
    button->addAction(ControlEvent::TouchUpInside, "tapped:", [&](Control&) { ++taps; });
    window->addSubview(button);

    hud().show();
    EXPECT_TRUE(hud().isShown());
    EXPECT_FALSE(hud().takesTouches());
    EXPECT_FALSE(hud().isError());
    EXPECT_EQ(hud().text(), "");
    ASSERT_EQ(made.size(), 1u);
    // Stroke thickness, colour and radius are all set before the view is added.
    EXPECT_EQ(made[0]->calls, (std::vector<std::string>{"strokeThickness", "strokeColor", "radius", "added"}));
    // A busy view made outside an error showing has radius 24 and is 60 by 60 points.
    EXPECT_EQ(made[0]->radius(), 24);
    EXPECT_EQ(made[0]->frame().size, (Size{60, 60}));
    EXPECT_TRUE(made[0]->isDescendantOf(*hud().boxView()));
    EXPECT_EQ(hud().boxView()->superview(), window);
    EXPECT_EQ(hud().boxView()->center(), window->bounds().center());

    // A plain showing does not take touches, so the tap reaches the button behind the box.
    EXPECT_TRUE(Finger::tap(*button));
    EXPECT_EQ(taps, 1);
}

TEST_F(BusyIndicatorTest, TheClearMaskStopsTapsOnTheScreenBehind) {
    auto button = Button::make(ButtonType::System, {10, 300, 300, 40});
    int taps = 0;
    button->addAction(ControlEvent::TouchUpInside, "tapped:", [&](Control&) { ++taps; });
    window->addSubview(button);

    hud().showWithClearMask();
    EXPECT_TRUE(hud().takesTouches());
    EXPECT_FALSE(Finger::tap(*button));
    EXPECT_EQ(taps, 0);

    // The error style after a blocking busy state lets touches pass again.
    hud().showError("失败");
    // An error shown after a blocking showing stops taking touches again.
    EXPECT_FALSE(hud().takesTouches());
    EXPECT_TRUE(Finger::tap(*button));
    EXPECT_EQ(taps, 1);
}

// The hide delay grows with the text: 10 characters give 1.1 seconds, 100 characters give 5
// seconds, and the 12-character network text gives 1.22 seconds.
TEST_F(BusyIndicatorTest, ErrorHidesAfterATimeGrowingWithTheText) {
    struct Case {
        std::string text;
        double seconds;
    };
    for (const Case& c : {Case{"0123456789", 1.1}, Case{std::string(100, 'x'), 5.0}, Case{"请求失败,请检查网络情况", 1.22}}) {
        hud().showError(c.text);
        EXPECT_TRUE(hud().isError());
        EXPECT_EQ(hud().text(), c.text);
        ASSERT_TRUE(hud().hidesAt().has_value());
        EXPECT_NEAR(*hud().hidesAt() - now(), c.seconds, 1e-6) << c.text;
        // Checks both sides of the hide time within 0.01 seconds. The indicator is still shown
        // just before that time and hidden just after it.
        advance(c.seconds - 0.01);
        EXPECT_TRUE(hud().isShown()) << c.text;
        advance(0.02);
        EXPECT_FALSE(hud().isShown()) << c.text;
    }
}

TEST_F(BusyIndicatorTest, ErrorReplacesBusyOldTimerKeepsNewError) {
    hud().show();
    // The error takes the busy view out of the box and puts the error image in its place.
    hud().showError("短");
    EXPECT_TRUE(hud().isError());
    EXPECT_EQ(hud().statusLabel()->text(), "短");
    EXPECT_TRUE(hud().errorImageView()->isDescendantOf(*hud().boxView()));
    EXPECT_FALSE(made[0]->superview());
    // A plain showing after the error cancels the error's pending hide. Ten seconds later it is
    // still shown and is not an error.
    hud().show();
    advance(10);
    EXPECT_TRUE(hud().isShown());
    EXPECT_FALSE(hud().isError());
}

TEST_F(BusyIndicatorTest, DismissFadesTheBoxAndDropsTheBusyView) {
    // Dismissing while nothing is shown does nothing.
    hud().dismiss();  // nothing shown: nothing happens
    EXPECT_FALSE(hud().isShown());

    hud().show();
    auto box = hud().boxView();
    hud().dismiss();
    EXPECT_FALSE(hud().isShown());
    // The busy view is dropped at once. The box turns transparent, keeps its animation and stays
    // in the window until kFadeDuration has passed.
    EXPECT_EQ(hud().busyView(), nullptr);
    EXPECT_EQ(box->superview(), window);  // still fading
    EXPECT_EQ(box->alpha(), 0);
    EXPECT_FALSE(Animator::shared().runningFor(*box).empty());
    advance(BusyIndicator::kFadeDuration);
    EXPECT_EQ(box->superview(), nullptr);

    // A new showing makes a new busy view, added afresh.
    hud().show();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(box->alpha(), 1);
}

TEST_F(BusyIndicatorTest, EachShowingAddsTheBusyViewAgain) {
    hud().show();
    // A second showing reuses the busy view but adds it to the box again, so "added" is logged
    // twice.
    hud().show();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(std::count(made[0]->calls.begin(), made[0]->calls.end(), "added"), 2);
}

// A busy view made while an error is shown is smaller: radius 18 and 48 by 48 points, against 24
// and 60 by 60.
TEST_F(BusyIndicatorTest, BusyViewMadeDuringErrorGetsSmallerRadius) {
    hud().showError("网络错误");
    hud().show();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->radius(), 18);
    EXPECT_EQ(made[0]->frame().size, (Size{48, 48}));
}

TEST_F(BusyIndicatorTest, StyleIsKeptAndResetRestoresIt) {
    hud().setBackgroundColor(Color::black().withAlpha(0.8));
    hud().setForegroundColor(Color::whiteColor());
    hud().setErrorImage(Image::named("Toast_errorImage"));
    EXPECT_EQ(hud().boxView()->backgroundColor(), Color::black().withAlpha(0.8));
    EXPECT_EQ(hud().foregroundColor(), Color::whiteColor());
    ASSERT_TRUE(hud().errorImage());
    EXPECT_EQ(hud().errorImage()->name(), "Toast_errorImage");
    hud().show();
    // The foreground colour becomes the stroke colour of busy views made later.
    EXPECT_EQ(made[0]->strokeColor(), Color::whiteColor());
    // resetAll hides the indicator and clears the error image.
    InstanceRegistry::resetAll();
    EXPECT_FALSE(hud().isShown());
    EXPECT_FALSE(hud().errorImage());
}

// With no window, a showing with a clear mask still reports that it takes touches. A one-character
// error is hidden after one second.
TEST_F(BusyIndicatorTest, WorksWithoutAWindow) {
    Application::shared().reset();
    hud().showWithClearMask();
    EXPECT_TRUE(hud().takesTouches());
    hud().showError("x");
    advance(1);
    EXPECT_FALSE(hud().isShown());
}

}  // namespace
}  // namespace platform
