/*
 * Finds visible views in a window by the texts and names they show, and checks controls whose
 * state follows the virtual clock or taps. visibleViewsInScreenOrder lists what can be seen from
 * top to bottom. findVisible picks the nth match among these by title, label text, action name,
 * view name or placeholder, and namesOf lists the strings a view answers to. The remaining tests
 * cover image frames, page-control clamping, the progress limit, toolbar layout, attributed label
 * text and the navigation bar appearance default.
 */
#include "platform/ui/view_query.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/finger.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/page_control.h"
#include "platform/ui/progress_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toolbar.h"
#include "tests/ui/ui_test_fixture.h"

namespace platform {
namespace {

using ViewQueryTest = testing::UiTest;

TEST_F(ViewQueryTest, VisibleViewsInScreenOrderFoundByWhatTheyShow) {
    auto bottom = Button::make(ButtonType::System, {10, 400, 100, 40});
    bottom->setTitle("登录");
    bottom->addAction(ControlEvent::TouchUpInside, "clickLoginButton:", [](Control&) {});
    auto top = std::make_shared<Label>(Rect{10, 100, 100, 20});
    top->setText("登录");
    auto field = std::make_shared<TextField>(Rect{10, 200, 200, 30});
    field->setName("thePhoneLabel");
    field->setPlaceholder("请输入手机号");
    auto hidden = std::make_shared<Label>(Rect{10, 50, 100, 20});
    hidden->setText("登录");
    hidden->setHidden(true);
    for (auto v : std::vector<std::shared_ptr<View>>{bottom, top, field, hidden}) window->addSubview(v);

    auto order = visibleViewsInScreenOrder(*window);
    auto pos = [&](const std::shared_ptr<View>& v) { return std::find(order.begin(), order.end(), v) - order.begin(); };
    EXPECT_LT(pos(top), pos(field));
    EXPECT_LT(pos(field), pos(bottom));
    // A hidden view is left out: std::find returns end, so its position equals the list size.
    EXPECT_EQ(pos(hidden), static_cast<long>(order.size()));

    // Matches follow screen order, so the label at y = 100 comes before the button at y = 400.
    EXPECT_EQ(findVisible(*window, "登录"), top);
    EXPECT_EQ(findVisible(*window, "登录", 1), bottom);  // the button's title label stands for the button
    EXPECT_EQ(findVisible(*window, "登录", 2), nullptr);
    // A button also answers to the name of an action added to it.
    EXPECT_EQ(findVisible(*window, "clickLoginButton:"), bottom);
    EXPECT_EQ(findVisible(*window, "thePhoneLabel"), field);
    EXPECT_EQ(findVisible(*window, "请输入手机号"), field);
    auto names = namesOf(*bottom);
    // The title comes first, then the action names.
    EXPECT_EQ(names, (std::vector<std::string>{"登录", "clickLoginButton:"}));
}

TEST_F(ViewQueryTest, ImageViewsPlayTheirFramesOnTheClock) {
    auto loading = std::make_shared<ImageView>(Rect{0, 0, 20, 20});
    loading->setAnimationImages({Image::named("f1"), Image::named("f2"), Image::named("f3"), Image::named("f4")});
    loading->setAnimationDuration(0.4);
    loading->setAnimationRepeatCount(2);
    loading->setImage(Image::named("still"));
    window->addSubview(loading);
    EXPECT_EQ(loading->displayedImage()->name(), "still");
    loading->startAnimating();
    EXPECT_EQ(loading->displayedImage()->name(), "f1");
    advance(0.25);
    // Four frames over 0.4 s last 0.1 s each, so 0.25 s falls in the third frame, f3.
    EXPECT_EQ(loading->displayedImage()->name(), "f3");
    EXPECT_EQ(namesOf(*loading), std::vector<std::string>{"f3"});
    // Two repeats take 0.8 s; at 0.85 s playback has stopped and the still image is shown again.
    advance(0.6);
    EXPECT_FALSE(loading->isAnimating());
    EXPECT_EQ(loading->displayedImage()->name(), "still");
}

TEST_F(ViewQueryTest, PageControlsProgressViewsAndToolbars) {
    auto pages = std::make_shared<PageControl>(Rect{0, 500, 320, 30});
    pages->setNumberOfPages(5);
    pages->setCurrentPage(9);
    // Page 9 of 5 clamps to the last index, 4.
    EXPECT_EQ(pages->currentPage(), 4);
    int changes = 0;
    pages->addAction(ControlEvent::ValueChanged, "pageChanged:", [&](Control&) { ++changes; });
    window->addSubview(pages);
    // A tap at x = 10 moves from page 4 to page 3 and sends ValueChanged once.
    Finger::tapAt(*window, {10, 510});
    EXPECT_EQ(pages->currentPage(), 3);
    EXPECT_EQ(changes, 1);
    pages->setNumberOfPages(1);
    pages->setHidesForSinglePage(true);
    EXPECT_FALSE(pages->showsDots());

    ProgressView bar({0, 0, 320, 5});
    bar.setProgress(1.5f);
    // Progress is capped at 1.0.
    EXPECT_EQ(bar.progress(), 1.0f);

    auto toolbar = std::make_shared<Toolbar>(Rect{0, 300, 320, 44});
    int done = 0;
    auto doneItem = BarButtonItem::withSystemItem(BarButtonSystemItem::Done);
    doneItem->setAction("done:", [&](BarButtonItem&) { ++done; });
    toolbar->setItems({BarButtonItem::withSystemItem(BarButtonSystemItem::FlexibleSpace), doneItem});
    window->addSubview(toolbar);
    // The flexible space gets no view of its own; only the Done item does.
    ASSERT_EQ(toolbar->itemViews().size(), 1u);
    EXPECT_GT(toolbar->itemViews()[0]->frame().x(), 200);  // pushed right by the flexible space
    // The system Done item is found by its title, "Done".
    EXPECT_TRUE(Finger::tap(*findVisible(*window, "Done")));
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(ViewQueryTest, AttributedTextAndBarAppearance) {
    AttributedText text("今日收益 12.5 元", {Font::system(14), Color::gray()});
    // Location 5, length 4: the four CJK characters and the space take indices 0 to 4, so 5 to 8
    // cover "12.5", and index 6 falls inside that range.
    text.addAttributes(5, 4, {Font::boldSystem(20), Color::redColor()});
    Label label;
    label.setAttributedText(text);
    EXPECT_EQ(label.text(), "今日收益 12.5 元");
    EXPECT_EQ(label.attributedText()->attributesAt(6).color, Color::redColor());
    EXPECT_EQ(label.attributedText()->attributesAt(6).font, Font::boldSystem(20));
    EXPECT_EQ(label.attributedText()->attributesAt(0).color, Color::gray());
    label.setText("plain");
    // Setting plain text drops the attributed text.
    EXPECT_FALSE(label.attributedText());

    // A bar created after this line takes its tint from the appearance.
    NavigationBar::appearance().barTintColor = Color::rgb(223, 31, 68);
    NavigationBar bar({0, 20, 320, 44});
    EXPECT_EQ(bar.barTintColor(), Color::rgb(223, 31, 68));
}

}  // namespace
}  // namespace platform
