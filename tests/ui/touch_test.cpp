/*
 * Drives buttons, gesture recognisers, scroll views, alerts, action sheets and text fields with
 * simulated fingers on the fixture's key window, and checks what reaches targets, actions and
 * delegates. Each test builds its views and adds them to the window so hit testing can find them.
 * It then taps, drags, swipes or types through Finger, and advances the virtual run-loop clock
 * wherever scrolling or deceleration must settle. Delegates and observers here only record what
 * they are told, so the order of callbacks is checked against the recorded vectors. The drag
 * helper removes its bar before returning, so repeated calls share one window.
 */
#include <gtest/gtest.h>

#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/finger.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/keyboard.h"
#include "tests/ui/ui_test_fixture.h"

namespace platform {
namespace {

using TouchTest = testing::UiTest;

// Acts as a button target: the member function receives the sending control and only counts how
// often it ran.
struct Screen {
    int taps = 0;
    void clickLoginButton(Control&) { ++taps; }
};

TEST_F(TouchTest, AButtonSendsItsNamedActionsWhileItsTargetLives) {
    auto button = Button::make(ButtonType::Custom, {10, 10, 100, 40});
    button->setTitle("登录");
    auto screen = std::make_shared<Screen>();
    // The string passed here is what actionNames() reports, separately from the member function
    // that runs.
    button->addTarget(screen, &Screen::clickLoginButton, "clickLoginButton:");
    window->addSubview(button);
    EXPECT_EQ(button->actionNames(), std::vector<std::string>{"clickLoginButton:"});
    EXPECT_TRUE(Finger::tap(*button));
    EXPECT_EQ(screen->taps, 1);
    // A disabled button must not deliver its action; the tap's result is not checked here, only
    // that the count stays at 1.
    button->setEnabled(false);
    Finger::tap(*button);
    EXPECT_EQ(screen->taps, 1);
    button->setEnabled(true);
    // The test gives up its only pointer to the target before the next tap.
    screen.reset();
    EXPECT_TRUE(Finger::tap(*button));  // the target is gone: nothing runs, nothing breaks
}

TEST_F(TouchTest, ButtonsShowTheLookOfTheirState) {
    auto button = Button::make();
    button->setTitle("获取验证码");
    // Only this title and the Highlighted background are set per state; the other setters use the
    // normal state, which the current* getters fall back to.
    button->setTitle("已发送", ControlState::Disabled);
    button->setTitleColor(Color::redColor());
    button->setImage(Image::named("icon"));
    button->setBackgroundImage(Image::named("bg"), ControlState::Highlighted);
    EXPECT_EQ(button->currentTitle(), "获取验证码");
    EXPECT_EQ(button->titleLabel().text(), "获取验证码");
    EXPECT_EQ(button->currentTitleColor(), Color::redColor());
    button->setEnabled(false);
    EXPECT_EQ(button->currentTitle(), "已发送");
    EXPECT_EQ(button->currentImage()->name(), "icon");  // falls back to normal
    // A background set only for Highlighted is not shown while the button is merely disabled.
    EXPECT_FALSE(button->currentBackgroundImage());
    button->setEnabled(true);
    button->setHighlighted(true);
    EXPECT_EQ(button->currentBackgroundImage()->name(), "bg");
}

TEST_F(TouchTest, TapRecognisersAndControls) {
    auto overlay = std::make_shared<View>(Rect{0, 0, 320, 568});
    auto button = Button::make(ButtonType::System, {10, 10, 100, 40});
    overlay->addSubview(button);
    window->addSubview(overlay);
    int overlayTaps = 0, buttonTaps = 0;
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->addAction("hideAlterViewForCustom", [&](GestureRecognizer& g) {
        EXPECT_EQ(g.state(), GestureState::Ended);
        ++overlayTaps;
    });
    overlay->addGestureRecognizer(tap);
    button->addAction(ControlEvent::TouchUpInside, "b", [&](Control&) { ++buttonTaps; });
    Finger::tap(*button);  // the control takes its own tap
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(overlayTaps, 0);
    // The point (200, 300) lies outside the button's frame (10..110 by 10..50), so the hit lands
    // on the overlay and its recogniser fires with state Ended.
    Finger::tapAt(*window, {200, 300});
    EXPECT_EQ(overlayTaps, 1);
    // A disabled recogniser ignores the same tap, so the count stays at 1.
    tap->setEnabled(false);
    Finger::tapAt(*window, {200, 300});
    EXPECT_EQ(overlayTaps, 1);
}

TEST_F(TouchTest, LongPressBeginsAfterItsMinimumDuration) {
    auto qr = std::make_shared<View>(Rect{50, 50, 100, 100});
    window->addSubview(qr);
    auto press = std::make_shared<LongPressGestureRecognizer>();
    press->setMinimumPressDuration(0.8);
    std::vector<GestureState> states;
    press->addAction("longPress:", [&](GestureRecognizer& g) { states.push_back(g.state()); });
    qr->addGestureRecognizer(press);
    // 0.5 s is shorter than the 0.8 s minimum, so no action runs; the later 1.0 s press passes it
    // and gives Began then Ended, with no Changed because the finger does not move.
    Finger::longPress(*qr, 0.5);
    EXPECT_TRUE(states.empty());
    Finger::longPress(*qr, 1.0);
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Ended}));
}

struct CancellingBar : ScrollView {
    using ScrollView::ScrollView;
    // Returning true lets the scroll view take the touch away from a content view, even a button
    // the finger rested on.
    bool touchesShouldCancelInContentView(const View&) const override { return true; }
};

// Drags a button of a bar wider than its scroll view after resting on it for
// `rest` seconds; returns how far the bar scrolled.
template <class Bar>
double dragBarButton(Window& window, double rest) {
    // A 200-point frame over 600 points of content leaves room to scroll, so a leftward drag of 60
    // points in 4 steps can raise the offset.
    auto bar = std::make_shared<Bar>(Rect{0, 100, 200, 40});
    bar->setContentSize({600, 40});
    auto button = Button::make(ButtonType::Custom, {0, 0, 100, 40});
    bar->addSubview(button);
    window.addSubview(bar);
    EXPECT_TRUE(Finger::drag(*button, {-60, 0}, 4, rest));
    // One second on the clock lets any deceleration finish before the offset is read.
    RunLoop::main().advance(1);
    const double offset = bar->contentOffset().x;
    bar->removeFromSuperview();
    return offset;
}

TEST_F(TouchTest, DragRestingOnAButtonScrollsOnlyWhereAllowed) {
    // A quick drag scrolls whatever it started on.
    EXPECT_GT(dragBarButton<ScrollView>(*window, 0), 0);
    // A finger that rested on the button leaves the touch with it...
    EXPECT_EQ(dragBarButton<ScrollView>(*window, 0.3), 0);
    // ...unless the scroll view may take touches from its content.
    EXPECT_GT(dragBarButton<CancellingBar>(*window, 0.3), 0);
}

TEST_F(TouchTest, PanReportsItsTranslation) {
    auto v = std::make_shared<View>(Rect{0, 0, 320, 568});
    window->addSubview(v);
    auto pan = std::make_shared<PanGestureRecognizer>();
    std::vector<Point> translations;
    pan->addAction("pan:", [&](GestureRecognizer& g) {
        // The translation is read on each callback; the last value must equal the whole drag,
        // (-100, 0).
        translations.push_back(static_cast<PanGestureRecognizer&>(g).translationInView(nullptr));
    });
    v->addGestureRecognizer(pan);
    Finger::drag(*v, {-100, 0}, 4);
    ASSERT_GE(translations.size(), 3u);
    EXPECT_EQ(translations.back(), (Point{-100, 0}));
    // Once the gesture ends, the recogniser is back in Possible, ready for the next touch.
    EXPECT_EQ(pan->state(), GestureState::Possible);
}

class PagerDelegate : public ScrollViewDelegate {
public:
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "didEndDragging+decelerate" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView& s) override {
        events.push_back("willBeginDecelerating");
        // Captured at the moment deceleration starts, while the pan still holds the swipe's
        // translation; a leftward swipe gives a negative x.
        translationAtDeceleration = s.panGestureRecognizer().translationInView(s.superview().get()).x;
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("didEndScrollingAnimation"); }
    std::vector<std::string> events;
    double translationAtDeceleration = 0;
};

TEST_F(TouchTest, PagingScrollViewComesToRestOnAPageOnTheClock) {
    auto pager = std::make_shared<ScrollView>(Rect{0, 0, 320, 568});
    pager->setPagingEnabled(true);
    pager->setContentSize({320 * 5, 568});
    auto d = std::make_shared<PagerDelegate>();
    pager->setDelegate(d);
    window->addSubview(pager);
    EXPECT_TRUE(Finger::swipe(*pager, SwipeDirection::Left));
    // All three callbacks arrive within the swipe call, before any clock advance.
    EXPECT_EQ(d->events, (std::vector<std::string>{"willBeginDragging", "didEndDragging+decelerate", "willBeginDecelerating"}));
    EXPECT_LT(d->translationAtDeceleration, 0);
    EXPECT_TRUE(pager->isDecelerating());
    // Exactly the deceleration duration lets paging settle; one leftward swipe moves one 320-point
    // page, to offset 320.
    advance(ScrollView::kDecelerationDuration);
    EXPECT_EQ(d->events.back(), "didEndDecelerating");
    EXPECT_EQ(pager->contentOffset(), (Point{320, 0}));
    Finger::swipe(*pager, SwipeDirection::Right);
    advance(1);
    EXPECT_EQ(pager->contentOffset(), (Point{0, 0}));
    // Past the first page it springs back.
    Finger::swipe(*pager, SwipeDirection::Right);
    advance(1);
    EXPECT_EQ(pager->contentOffset(), (Point{0, 0}));
    // An animated setContentOffset reports its end through didEndScrollingAnimation.
    pager->setContentOffset({640, 0}, true);
    advance(1);
    EXPECT_EQ(d->events.back(), "didEndScrollingAnimation");
}

TEST_F(TouchTest, AListCanBePulledPastItsTop) {
    auto list = std::make_shared<ScrollView>(Rect{0, 0, 320, 400});
    list->setContentSize({320, 1000});
    window->addSubview(list);
    std::vector<double> offsets;
    // The id is kept so the observer can be removed before the captured vector goes out of scope.
    int id = list->addObserver([&](ScrollView& s, ScrollEvent e) {
        if (e == ScrollEvent::DidScroll) offsets.push_back(s.contentOffset().y);
    });
    Finger::drag(*list, {0, 80}, 2);
    ASSERT_FALSE(offsets.empty());
    // The drag is 2 steps; by the second DidScroll the full 80 points show as an offset of -80,
    // above the top.
    EXPECT_EQ(offsets[1], -80);
    advance(1);
    // After the finger lifts and a second passes, the list is back at its top.
    EXPECT_EQ(list->contentOffset().y, 0);
    list->removeObserver(id);
}

TEST_F(TouchTest, OpenAlertTakesEveryTouchAndTellsTheIndex) {
    struct Delegate : AlertViewDelegate {
        void alertViewClickedButton(AlertView&, long index) override { clicked.push_back(index); }
        std::vector<long> clicked;
    };
    auto d = std::make_shared<Delegate>();
    auto button = Button::make(ButtonType::System, {10, 10, 100, 40});
    int taps = 0;
    button->addAction(ControlEvent::TouchUpInside, "b", [&](Control&) { ++taps; });
    window->addSubview(button);
    auto alert = std::make_shared<AlertView>("", "是否确认保存图片?", d, "取消", std::vector<std::string>{"确定"});
    alert->show();
    // While the alert is frontmost, taps on views below it are refused.
    EXPECT_EQ(AlertView::frontmost(), alert);
    EXPECT_FALSE(Finger::tap(*button));
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(alert->tapButton("确定"));
    // The cancel button is index 0 and the other buttons follow, so the single other button is 1.
    EXPECT_EQ(d->clicked, std::vector<long>{1});
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    // A dismissed alert takes no more button taps, and the button underneath is reachable again.
    EXPECT_FALSE(alert->tapButton(0));  // closed
    EXPECT_TRUE(Finger::tap(*button));
}

TEST_F(TouchTest, ActionSheetsNumberTheCancelButtonLast) {
    struct Delegate : ActionSheetDelegate {
        void actionSheetClickedButton(ActionSheet& s, long index) override { chosen = s.buttonTitles()[static_cast<std::size_t>(index)]; last = index; }
        std::string chosen;
        long last = -1;
    };
    auto d = std::make_shared<Delegate>();
    auto sheet = std::make_shared<ActionSheet>("", d, "取消", std::nullopt, std::vector<std::string>{"拍照", "从手机相册选取"});
    sheet->showInView(window);
    // Unlike the alert, the sheet numbers its other buttons first (0 and 1) and puts cancel last,
    // at 2.
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    EXPECT_EQ(sheet->typeName(), "ActionSheet");
    sheet->tapButton("从手机相册选取");
    EXPECT_EQ(d->last, 1);
    EXPECT_EQ(d->chosen, "从手机相册选取");
}

TEST_F(TouchTest, TypingAsksTheDelegateAndTheKeyboardIsAnnounced) {
    struct Delegate : TextFieldDelegate {
        // location is where the new text would go; refusing from 11 on keeps the first 11
        // characters.
        bool textFieldShouldChangeCharacters(TextField&, std::size_t location, std::size_t, const std::string&) override {
            return location < 11;  // at most 11 characters
        }
        bool textFieldShouldReturn(TextField& f) override {
            returned = true;
            // Resigning here ends editing and hides the keyboard, which posts the will-hide
            // notification.
            f.resignFirstResponder();
            return true;
        }
        bool returned = false;
    };
    auto d = std::make_shared<Delegate>();
    auto field = std::make_shared<TextField>(Rect{10, 100, 200, 30});
    field->setName("thePhoneLabel");
    field->setPlaceholder("请输入手机号");
    field->setDelegate(d);
    window->addSubview(field);
    std::vector<std::string> names;
    auto o1 = NotificationCenter::defaultCenter().addObserver(kKeyboardWillShowNotification, [&](const Notification& n) {
        names.push_back(n.name);
        EXPECT_EQ(n.userInfo["UIKeyboardFrameEndUserInfoKey"]["height"].real(), 216);
    });
    auto o2 = NotificationCenter::defaultCenter().addObserver(kKeyboardWillHideNotification, [&](const Notification& n) { names.push_back(n.name); });
    EXPECT_EQ(field->displayedText(), "请输入手机号");
    // 15 characters are typed, but insertions at location 11 and later are refused, leaving
    // 13800138000.
    EXPECT_TRUE(Finger::type(*field, "138001380001234"));
    EXPECT_EQ(field->text(), "13800138000");
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(Keyboard::isShown());
    EXPECT_TRUE(Finger::pressReturn(*field));
    EXPECT_TRUE(d->returned);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(names, (std::vector<std::string>{kKeyboardWillShowNotification, kKeyboardWillHideNotification}));
    field->setSecureTextEntry(true);
    // Secure entry shows one asterisk per kept character: 11.
    EXPECT_EQ(field->displayedText(), "***********");
}

TEST_F(TouchTest, EndEditingResignsTheFieldInsideAView) {
    auto container = std::make_shared<View>(Rect{0, 0, 320, 568});
    auto field = std::make_shared<TextField>(Rect{10, 100, 200, 30});
    container->addSubview(field);
    window->addSubview(container);
    field->becomeFirstResponder();
    EXPECT_EQ(window->firstResponder(), field.get());
    // endEditing on an ancestor finds the first responder among its descendants and resigns it, so
    // the window ends with none.
    EXPECT_TRUE(container->endEditing(true));
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(window->firstResponder(), nullptr);
}

}  // namespace
}  // namespace platform
