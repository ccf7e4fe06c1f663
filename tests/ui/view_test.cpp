/*
 * Checks the view tree and what depends on it. That covers subview order and reparenting, lookup
 * by tag and name, and window coordinates through frames and bounds offsets. It also covers the
 * conditions for being visible, layer properties, property and layer animations on the virtual
 * clock, and label measuring. Animations are read back through the shared Animator, whose running
 * list holds recorded changes and timing until the clock passes their end or finishAll ends the
 * finite ones. The last test measures one label through a chain of changes and compares each
 * result with a freshly built label.
 */
#include "platform/ui/view.h"

#include <gtest/gtest.h>

#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/finger.h"
#include "platform/ui/label.h"
#include "tests/ui/ui_test_fixture.h"

namespace platform {
namespace {

using ViewTest = testing::UiTest;

TEST_F(ViewTest, SubviewsKeepTheirOrderAndMoveToFrontOrBack) {
    auto parent = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
    parent->addSubview(a);
    parent->addSubview(b);
    parent->addSubview(c);
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{a, b, c}));
    parent->bringSubviewToFront(*a);
    // Bringing a view to the front moves it to the end of the list.
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{b, c, a}));
    parent->sendSubviewToBack(*c);
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{c, b, a}));
    parent->insertSubviewBelow(a, *c);
    // Starting from c, b, a, a is taken out and put just before c, giving a, c, b.
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{a, c, b}));
    b->removeFromSuperview();
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_EQ(parent->subviews().size(), 2u);
    // Adding a view to another parent takes it from the first.
    auto other = std::make_shared<View>();
    other->addSubview(a);
    EXPECT_EQ(a->superview(), other);
    // Reparenting removes a from parent, leaving c alone.
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{c}));
    // A view cannot become its own ancestor.
    a->addSubview(other);
    // other is a's superview, so putting it under a would form a cycle; the call is refused.
    EXPECT_EQ(other->superview(), nullptr);
}

TEST_F(ViewTest, LookupByTagAndByName) {
    auto root = std::make_shared<View>();
    auto inner = std::make_shared<View>();
    auto label = std::make_shared<Label>();
    label->setTag(101);
    label->setName("thePhoneLabel");
    inner->addSubview(label);
    root->addSubview(inner);
    // The search goes past direct children: the label sits under inner.
    EXPECT_EQ(root->viewWithTag(101), label);
    EXPECT_EQ(root->viewWithTag(7), nullptr);
    EXPECT_EQ(root->viewNamed("thePhoneLabel"), label);
}

TEST_F(ViewTest, CoordinatesFollowFramesAndScrollOffsets) {
    auto outer = std::make_shared<View>(Rect{10, 20, 200, 200});
    auto inner = std::make_shared<View>(Rect{5, 5, 50, 50});
    outer->addSubview(inner);
    window->addSubview(outer);
    // Origins add up: 10 + 5 and 20 + 5.
    EXPECT_EQ(inner->frameInWindow(), (Rect{15, 25, 50, 50}));
    outer->setBounds({{0, 10}, {200, 200}});
    // A bounds origin of (0, 10) shifts the content up by 10, so inner's window y drops from 25 to
    // 15.
    EXPECT_EQ(inner->frameInWindow(), (Rect{15, 15, 50, 50}));
    // The reverse conversion maps window (15, 15) to inner's own origin.
    EXPECT_EQ(inner->convertFromWindow({15, 15}), (Point{0, 0}));
}

TEST_F(ViewTest, VisibilityIsHonest) {
    auto v = std::make_shared<View>(Rect{10, 10, 50, 50});
    EXPECT_FALSE(v->isVisible());  // in no window
    window->addSubview(v);
    EXPECT_TRUE(v->isVisible());
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    auto parent = std::make_shared<View>(Rect{0, 0, 100, 100});
    window->addSubview(parent);
    parent->addSubview(v);
    for (const Case& c : {
             Case{"hidden", [&] { v->setHidden(true); }, [&] { v->setHidden(false); }},
             Case{"ancestor hidden", [&] { parent->setHidden(true); }, [&] { parent->setHidden(false); }},
             Case{"transparent", [&] { v->setAlpha(0); }, [&] { v->setAlpha(1); }},
             Case{"off screen", [&] { v->setFrame({400, 10, 50, 50}); }, [&] { v->setFrame({10, 10, 50, 50}); }},
             Case{"clipped away", [&] { parent->setClipsToBounds(true); v->setFrame({150, 10, 50, 50}); },
                  [&] { parent->setClipsToBounds(false); v->setFrame({10, 10, 50, 50}); }},
         }) {
        // Each change alone must hide the view from isVisible, and its undo must restore it before
        // the next case. A clipping parent is 100 wide, so x = 150 lies wholly outside it.
        c.change();
        EXPECT_FALSE(v->isVisible()) << c.what;
        c.undo();
        EXPECT_TRUE(v->isVisible()) << c.what;
    }
}

TEST_F(ViewTest, LayerKeepsCornersBordersAndTransformsAreValues) {
    auto v = std::make_shared<View>();
    v->layer().setCornerRadius(5);
    v->layer().setBorderWidth(1);
    v->layer().setBorderColor(Color::gray());
    v->layer().setMasksToBounds(true);
    EXPECT_EQ(v->layer().cornerRadius(), 5);
    // masksToBounds on the layer and clipsToBounds on the view read as one setting.
    EXPECT_TRUE(v->clipsToBounds());
    v->setTransform(Transform::scale(2, 2));
    EXPECT_EQ(v->transform().apply({1, 1}), (Point{2, 2}));
    EXPECT_TRUE(Transform::identity().isIdentity());
}

TEST_F(ViewTest, AnimationsApplyAtOnceRecordAndCompleteOnClock) {
    auto v = std::make_shared<View>(Rect{0, 0, 10, 10});
    window->addSubview(v);
    bool done = false;
    View::animate(0.4, [&] {
        v->setAlpha(0.5);
        v->setFrame({0, 100, 10, 10});
    }, [&](bool finished) { done = finished; });
    // The model value changes at once; the animation only records the change.
    EXPECT_EQ(v->alpha(), 0.5);
    auto running = Animator::shared().running();
    ASSERT_EQ(running.size(), 1u);
    ASSERT_EQ(running[0].changes.size(), 2u);
    EXPECT_EQ(running[0].changes[0].property, "alpha");
    // from is the alpha before the block ran (1.0); to is the value set inside it.
    EXPECT_EQ(std::get<double>(running[0].changes[0].from), 1.0);
    EXPECT_EQ(std::get<double>(running[0].changes[0].to), 0.5);
    EXPECT_EQ(std::get<Rect>(running[0].changes[1].to), (Rect{0, 100, 10, 10}));
    // The completion runs only after 0.4 s: 0.39 s is short, 0.41 s is past.
    advance(0.39);
    EXPECT_FALSE(done);
    advance(0.02);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Animator::shared().running().empty());

    // A delay and a spring add to the time; finishAll ends everything finite now.
    bool sprung = false;
    View::animateWithSpring(0.5, 0.8, 0.6, 0, [&] { v->setTransform(Transform::scale(1, 1).concat(Transform::translation(1, 0))); },
                            [&](bool) { sprung = true; });
    EXPECT_TRUE(Animator::shared().running()[0].options.spring);
    // The first two arguments, 0.5 and 0.8, sum to the 1.3 of delay plus duration.
    EXPECT_DOUBLE_EQ(Animator::shared().running()[0].delay + Animator::shared().running()[0].duration, 1.3);
    // finishAll runs the completion of a finite animation right away.
    Animator::shared().finishAll();
    EXPECT_TRUE(sprung);
}

TEST_F(ViewTest, LayerAnimationsRunUntilRemovedOrReplaced) {
    auto v = std::make_shared<View>();
    window->addSubview(v);
    LayerAnimation flip = LayerAnimation::basic("transform.rotation.y");
    flip.toValue = 6 * 3.14159265;
    flip.duration = 4;
    flip.cumulative = true;
    flip.repeatCount = LayerAnimation::kForever;
    v->layer().addAnimation(flip, "rotationAnimation");
    advance(2);
    // Half of the 4-second cycle toward 6π reaches 3π.
    EXPECT_NEAR(*v->layer().presentationValue("transform.rotation.y"), 3 * 3.14159265, 1e-6);
    advance(4);  // cumulative: keeps turning
    // Cumulative repeats add on: after 6 s, one full cycle (6π) plus half of the next (3π) gives
    // 9π.
    EXPECT_NEAR(*v->layer().presentationValue("transform.rotation.y"), 9 * 3.14159265, 1e-6);
    v->layer().addAnimation(flip, "rotationAnimation");  // restarts from the front face
    EXPECT_NEAR(*v->layer().presentationValue("transform.rotation.y"), 0, 1e-9);
    // Re-adding under the same key replaces the old animation, so only one runs.
    EXPECT_EQ(Animator::shared().running().size(), 1u);
    Animator::shared().finishAll();  // endless animations are not ended
    EXPECT_EQ(v->layer().animationKeys(), std::vector<std::string>{"rotationAnimation"});

    auto fade = LayerAnimation::transition("fade", 0.7);
    fade.timing = TimingFunction::EaseInEaseOut;
    v->layer().addAnimation(fade, "transition");
    advance(0.7);
    // A transition is removed once its 0.7 s are over.
    EXPECT_EQ(v->layer().animation("transition"), nullptr);
    v->layer().removeAnimation("rotationAnimation");
    // Removing the endless rotation leaves nothing running.
    EXPECT_TRUE(Animator::shared().running().empty());
}

TEST_F(ViewTest, SizeToFitUsesWhatTheViewNeeds) {
    auto label = std::make_shared<Label>();
    label->setFont(Font::system(10));
    label->setText("你好");
    label->sizeToFit();
    // Two wide characters at 10 points are 20 wide; one line is 1.2 × 10 = 12 tall.
    EXPECT_DOUBLE_EQ(label->frame().width(), 20);
    EXPECT_DOUBLE_EQ(label->frame().height(), 12);
}


// A label measured again after any change of what the measure depends on
// gives what a new label with the same settings gives.
TEST(LabelMeasureTest, AChangedLabelIsMeasuredAnew) {
    // Builds a new label with the given settings, as the reference each change is compared to.
    auto configured = [](const std::string& text, const Font& font, int lines) {
        auto label = std::make_shared<Label>();
        label->setText(text);
        label->setFont(font);
        label->setNumberOfLines(lines);
        return label;
    };
    auto made = configured("一二三四五六 seven", Font::system(17), 0);
    Label& label = *made;
    struct Change {
        const char* what;
        std::function<void()> make;
        std::string text;
        Font font;
        int lines;
        double width;
    };
    // The changes apply in turn to one label, so each row's expected settings include the earlier
    // rows; the font row still expects the text "短".
    const std::vector<Change> changes{
        {"text", [&] { label.setText("短"); }, "短", Font::system(17), 0, 60},
        {"font", [&] { label.setFont(Font::system(30)); }, "短", Font::system(30), 0, 60},
        {"lines",
         [&] {
             label.setText("一二三四五六 seven");
             label.setNumberOfLines(1);
         },
         "一二三四五六 seven", Font::system(30), 1, 60},
        {"width", [&] { label.setNumberOfLines(0); }, "一二三四五六 seven", Font::system(30), 0, 200},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        // The label is measured at the same width before and after the change; an unchanged
        // measurement fails the inequality check.
        const Size before = label.sizeThatFits({change.width, 0});
        change.make();
        const Size after = label.sizeThatFits({change.width, 0});
        // The changed label must measure the same as a new label built with the expected settings.
        EXPECT_EQ(after, configured(change.text, change.font, change.lines)->sizeThatFits({change.width, 0}));
        EXPECT_NE(after, before);
    }
}

}  // namespace
}  // namespace platform
