// The feed screen's construction, its column bar and its column picker.
#include "earning/feed/earn_money_view_controller.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "core/qh_common_util.h"
#include "earning/feed/article_feed_cache.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/screen.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"

namespace pelvar {
namespace {

// Height of the column bar and of the picker panel while closed; the lists' scroll view starts
// this far down.
constexpr double kBarHeight = 40;
// changeView interpolates between these two sizes using its own literals, 16 + 4 × t.
constexpr double kSelectedFontSize = 20;
constexpr double kIdleFontSize = 16;

// Screen size rather than the view's frame. pageCameToRest and checkSelectTag divide offsets by
// it, so they assume the lists' scroll view is exactly as wide as the screen, as loadView makes
// it.
double screenWidth() { return platform::Screen::main().size().width; }
double screenHeight() { return platform::Screen::main().size().height; }

// Rounded to one decimal as a text and read back.
double oneDecimal(double value) {
    char text[32];
    // Example: 17.26 prints as "17.3" and reads back as 17.3, so the swiped font size changes in
    // tenths.
    std::snprintf(text, sizeof text, "%.1f", value);
    return std::strtod(text, nullptr);
}

}  // namespace

// The column bar sits right below the navigation bar, whose height the list
// frames leave out.
EarnMoneyViewController::EarnMoneyViewController() { setExtendsUnderTopBar(false); }

// shared_from_this needs the controller to be owned by a std::shared_ptr before loadView or
// setupUI run. Every addTarget, delegate and weak capture goes through here.
std::shared_ptr<EarnMoneyViewController> EarnMoneyViewController::self() {
    return std::static_pointer_cast<EarnMoneyViewController>(shared_from_this());
}

// Five buttons fill the bar to the left of the 30-point edit button. For example, W = 375 gives
// floor(345 / 5) = 69, and W = 414 gives floor(76.8) = 76.
double EarnMoneyViewController::barButtonWidth() { return std::floor((screenWidth() - 30) / 5); }

void EarnMoneyViewController::loadView() {
    platform::ViewController::loadView();
    const double W = screenWidth(), H = screenHeight();
    auto root = view();
    root->setBackgroundColor(platform::Color::whiteColor());
    // The layout the storyboard gives: background, lists, column bar, edit button.
    mainBackgroundIV_ = std::make_shared<platform::ImageView>(platform::Rect(0, 0, W, H - 64 - 49));
    mainBackgroundIV_->setName("mainBackgroundIV");
    root->addSubview(mainBackgroundIV_);
    // The lists' area starts under the column bar. For H = 667 it is 667 − 64 − 40 − 49 = 514
    // high, which is the same height addView2Page gives each list.
    contentScrollView_ = std::make_shared<platform::ScrollView>(platform::Rect(0, kBarHeight, W, H - 64 - kBarHeight - 49));
    contentScrollView_->setName("contentScrollView");
    root->addSubview(contentScrollView_);
    // The column bar stops 30 points short of the right edge, and the edit button fills that gap.
    topScrollView_ = std::make_shared<TouchPropagatedScrollView>(platform::Rect(0, 0, W - 30, kBarHeight));
    topScrollView_->setName("topScrollView");
    root->addSubview(topScrollView_);
    topScrollViewEditButton_ = platform::Button::make(platform::ButtonType::Custom, {W - 30, 0, 30, kBarHeight});
    topScrollViewEditButton_->setImage(platform::Image::named("MoreBtn"));
    topScrollViewEditButton_->setName("topScrollViewEditButton");
    topScrollViewEditButton_->addTarget(self(), &EarnMoneyViewController::clickTopScrollViewEditButton,
                                        "clickTopScrollViewEditButton:");
    root->addSubview(topScrollViewEditButton_);
}

void EarnMoneyViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // setupUI must run first. The column request's failure path shows errorLabel_ and reloadBtn_
    // and dereferences them, so they must already exist.
    setupUI();
    getArticleTypeList();
}

void EarnMoneyViewController::setupUI() {
    const double W = screenWidth(), H = screenHeight();
    auto root = view();
    // The guards keep a second call from adding another error label or reload button. Both start
    // hidden and at the back until showErrorLabelAndReloadBtn raises them.
    if (!errorLabel_) {
        // For H = 667, the label's top is 667 / 3 − 40 ≈ 182.3.
        errorLabel_ = std::make_shared<platform::Label>(platform::Rect(20, H / 3 - 40, W - 40, 20));
        errorLabel_->setFont(platform::Font::system(23));
        errorLabel_->setTextColor(platform::Color::gray());
        errorLabel_->setTextAlignment(platform::TextAlignment::Center);
        errorLabel_->setText("网络出错，请检查网络设置");
        errorLabel_->setName("errorLabel");
        root->addSubview(errorLabel_);
        errorLabel_->setHidden(true);
        root->sendSubviewToBack(*errorLabel_);
    }
    if (!reloadBtn_) {
        const platform::Rect label = errorLabel_->frame();
        // Centred, 16 below the label. For W = 375 that is x = 112.5 and y ≈ 182.3 + 20 + 16 =
        // 218.3.
        reloadBtn_ = platform::Button::make(platform::ButtonType::Custom,
                                            {(W - 150) * 0.5, label.y() + label.height() + 16, 150, 30});
        reloadBtn_->setTitle("重新加载");
        reloadBtn_->setTitleColor(platform::Color::darkGray());
        reloadBtn_->layer().setBorderWidth(1);
        reloadBtn_->layer().setBorderColor(platform::Color::gray());
        reloadBtn_->setName("reloadBtn");
        reloadBtn_->addTarget(self(), &EarnMoneyViewController::clickReloadBtn, "clickReloadBtn");
        root->addSubview(reloadBtn_);
        reloadBtn_->setHidden(true);
        root->sendSubviewToBack(*reloadBtn_);
    }
    topScrollViewEditButton_->setExclusiveTouch(true);
    navigationItem().setTitleView(std::make_shared<platform::ImageView>(platform::Image::named("EarnTitleImage")));
    // This order is needed. refreshTopScrollView fills tags_ from the feed cache, and the picker
    // built next reads tags_.
    setupTopScrollView();
    setupSelectTagView();
}

void EarnMoneyViewController::setupTopScrollView() {
    topScrollView_->setShowsHorizontalScrollIndicator(false);
    // The controller is also the delegate of every list. The scroll callbacks therefore check
    // which scroll view is calling.
    contentScrollView_->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
    contentScrollView_->setPagingEnabled(true);
    contentScrollView_->setShowsHorizontalScrollIndicator(false);
    auto toolbar = std::make_shared<platform::Toolbar>(platform::Rect(0, 0, screenWidth(), kBarHeight));
    // Placed just above the lists, so it stays behind the column bar and edit button that loadView
    // added later.
    view()->insertSubviewAbove(toolbar, *contentScrollView_);
    refreshTopScrollView();
}

void EarnMoneyViewController::refreshTopScrollView() {
    // Reloads the columns from the cache. Every index-based lookup in this class relies on tags_.
    tags_ = ArticleFeedCache::columns();
    // Works on a copy because removeFromSuperview changes the subview list while it is being
    // walked.
    const std::vector<std::shared_ptr<platform::View>> old = topScrollView_->subviews();
    for (const auto& subview : old) subview->removeFromSuperview();
    const double bw = barButtonWidth();
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        auto button = platform::Button::make(platform::ButtonType::Custom, {static_cast<double>(i) * bw, 0, bw, kBarHeight});
        const std::string* name = tags_[i]->name.text();
        button->setTitle(name ? *name : std::string());
        // Button tags are the column index plus one. actionbtn subtracts 1, and changeView,
        // fixOtherBtnFontWithPageCount and clickTagBtn find buttons by this tag.
        button->setTag(static_cast<int>(i) + 1);
        // Only the first column starts selected (t = 1, size 20); the others start idle (t = 0,
        // size 16).
        changeColorForButton(*button, i == 0 ? 1.0f : 0.0f);
        button->titleLabel().setFont(platform::Font::system(i == 0 ? kSelectedFontSize : kIdleFontSize));
        button->addTarget(self(), &EarnMoneyViewController::actionbtn, "actionbtn:");
        topScrollView_->addSubview(button);
    }
    // For example, 8 columns of 69 points give a content width of 552, wider than the 345-point
    // bar, so the bar scrolls.
    topScrollView_->setContentSize({bw * static_cast<double>(tags_.size()), kBarHeight});
    // Rebuilds one list per column, which discards the old lists along with their footers and
    // refresh actions.
    addView2Page(*contentScrollView_, static_cast<long>(tags_.size()), {});
}

void EarnMoneyViewController::actionbtn(platform::Button& button) {
    // For example, tag 3 on a 375-wide scroll view animates to offset 750. Once the animation
    // stops, scrollViewDidEndScrollingAnimation settles the bar.
    contentScrollView_->setContentOffset({contentScrollView_->frame().width() * (button.tag() - 1), 0}, true);
}

void EarnMoneyViewController::changeColorForButton(platform::Button& button, float t) {
    // t runs from 0 for idle to 1 for selected. Red is blended with t, while green and blue are
    // blended with 1 − t.
    const float red = QHCommonUtil::lerp(t, 136, 212);
    const float green = QHCommonUtil::lerp(1 - t, 25, 138);
    const float blue = QHCommonUtil::lerp(1 - t, 38, 138);
    button.setTitleColor(platform::Color{red / 255.0, green / 255.0, blue / 255.0, 1});
}

// Restyles the button under the swipe and its right neighbour in proportion to how far the swipe
// has gone. For example, with C = V = 375, bw = 69 and x = 562.5: d = 2, b = 103.5 and g = 0.5, so
// both buttons get size 18 and a half-blended colour.
void EarnMoneyViewController::changeView(double x) {
    const double V = view()->frame().width();
    const double C = contentScrollView_->frame().width();
    // Prevents division by zero before layout has given the views a width.
    if (V <= 0 || C <= 0) return;
    const long d = static_cast<long>(x / C + 1);
    // The cast truncates toward zero, so any negative offset (a bounce past the first page) gives
    // d = 0 and changes nothing.
    if (d < 1) return;
    const double bw = barButtonWidth();
    const float b = static_cast<float>(x * bw / V);
    const float g = static_cast<float>((b - (d - 1) * bw) / bw);
    if (auto button = std::dynamic_pointer_cast<platform::Button>(topScrollView_->viewWithTag(static_cast<int>(d)))) {
        button->titleLabel().setFont(platform::Font::system(oneDecimal(16 + 4 * (1 - g))));
        changeColorForButton(*button, 1 - g);
    }
    // When b truncates to a whole multiple of bw, the page is at rest and the neighbour is left
    // alone. For example, x = 375 gives b = 69.
    if (static_cast<long>(b) % static_cast<long>(bw) != 0) {
        if (auto next = std::dynamic_pointer_cast<platform::Button>(topScrollView_->viewWithTag(static_cast<int>(d + 1)))) {
            next->titleLabel().setFont(platform::Font::system(16 + 4 * g));
            changeColorForButton(*next, g);
        }
    }
}

// Snaps every button except the page's own to idle. The page's button keeps the style changeView
// last gave it. Afterwards the picker's selection is synced.
void EarnMoneyViewController::fixOtherBtnFontWithPageCount(long page) {
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        if (static_cast<long>(i) == page) continue;
        if (auto button = std::dynamic_pointer_cast<platform::Button>(topScrollView_->viewWithTag(static_cast<int>(i) + 1))) {
            changeColorForButton(*button, 0);
            button->titleLabel().setFont(platform::Font::system(kIdleFontSize));
        }
    }
    checkSelectTag();
}

void EarnMoneyViewController::scrollViewDidScroll(platform::ScrollView& scrollView) {
    // Only horizontal paging drives the column bar; other scroll views reporting here are ignored.
    if (&scrollView != contentScrollView_.get()) return;
    changeView(scrollView.contentOffset().x);
}

// A finger swipe ends here, while the animated scroll from actionbtn ends in the method below;
// both settle the page the same way.
void EarnMoneyViewController::scrollViewDidEndDecelerating(platform::ScrollView& scrollView) { pageCameToRest(scrollView); }

void EarnMoneyViewController::scrollViewDidEndScrollingAnimation(platform::ScrollView& scrollView) { pageCameToRest(scrollView); }

void EarnMoneyViewController::pageCameToRest(platform::ScrollView& scrollView) {
    if (&scrollView != contentScrollView_.get()) return;
    const double W = screenWidth();
    const double V = view()->frame().width();
    const double x = scrollView.contentOffset().x;
    const double bw = barButtonWidth();
    const platform::Rect bar = topScrollView_->frame();
    // Tries to centre the current button. For example, x = 750 with V = W = 375 and bw = 69 gives
    // a rect starting at 138 − 187.5 + 34 = −15.5.
    topScrollView_->scrollRectToVisible({x * bw / V - W * 0.5 + static_cast<double>(static_cast<long>(bw) / 2), 0, bar.width(), bar.height()},
                                        true);
    // The page index comes from the screen width, which equals the lists' page width only because
    // loadView sizes it that way.
    const long page = static_cast<long>(x / W);
    fixOtherBtnFontWithPageCount(page);
    // Each page's list is loaded the first time it comes to rest.
    startFirstLoadOfPage(page);
}

// Column picker.

void EarnMoneyViewController::setupSelectTagView() {
    const double W = screenWidth();
    // While closed, the panel is one bar high and clipped, which hides the grid below 40. Sent to
    // the back, it sits under the column bar until opened.
    allTagsView_ = std::make_shared<platform::View>(platform::Rect(0, 0, W, kBarHeight));
    allTagsView_->setClipsToBounds(true);
    allTagsView_->setName("allTagsView");
    view()->addSubview(allTagsView_);
    view()->sendSubviewToBack(*allTagsView_);

    auto background = std::make_shared<platform::Toolbar>();
    // Tags 1 to 3 here overlap the TagButtons' own tags 1..n inside this panel. Code that looks
    // inside the panel must therefore select by type, as refreshTagView and checkSelectTag do.
    background->setTag(1);
    background->setAlpha(0.97);
    allTagsView_->addSubview(background);
    auto label = std::make_shared<platform::Label>(platform::Rect(10, 0, 100, kBarHeight));
    label->setText("切换栏目");
    label->setFont(platform::Font::system(14));
    label->setTextColor(platform::Color::black());
    label->setTag(2);
    allTagsView_->addSubview(label);
    allTagsViewCloseBtn_ = platform::Button::make(platform::ButtonType::Custom, {W - 40, 0, 40, kBarHeight});
    allTagsViewCloseBtn_->setImage(platform::Image::named("MoreBtn"));
    allTagsViewCloseBtn_->addTarget(self(), &EarnMoneyViewController::closeAllTagView, "closeAllTagView");
    allTagsViewCloseBtn_->setExclusiveTouch(true);
    allTagsViewCloseBtn_->setTag(3);
    allTagsViewCloseBtn_->setName("allTagsViewCloseBtn");
    allTagsView_->addSubview(allTagsViewCloseBtn_);

    // No frame is set here; refreshTagView sizes it. It joins the window only while the picker is
    // open.
    allTagsViewBlackBG_ = std::make_shared<platform::View>();
    allTagsViewBlackBG_->setBackgroundColor(platform::Color::black().withAlpha(0.4));
    allTagsViewBlackBG_->setName("allTagsViewBlackBG");
    auto tap = std::make_shared<platform::TapGestureRecognizer>();
    // Tapping the dimmed area closes the picker.
    tap->addTarget(self(), &EarnMoneyViewController::tapAllTagsViewBlackBG, "tapAllTagsViewBlackBG");
    allTagsViewBlackBG_->addGestureRecognizer(tap);
    refreshTagView();
}

void EarnMoneyViewController::refreshTagView() {
    const double W = screenWidth(), H = screenHeight();
    const std::vector<std::shared_ptr<platform::View>> old = allTagsView_->subviews();
    for (const auto& subview : old) {
        // Removes only the TagButtons; the background, label and close button stay.
        if (std::dynamic_pointer_cast<TagButton>(subview)) subview->removeFromSuperview();
    }
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        const std::string* name = tags_[i]->name.text();
        auto button = TagButton::initWithTitle(name ? *name : std::string());
        button->setDelegate(std::static_pointer_cast<TagButtonDelegate>(self()));
        button->setTag(static_cast<int>(i) + 1);
        platform::Rect frame = button->frame();
        // Four buttons per row. For W = 375 the step is 295 / 4 + 20 = 93.75, so i = 5 lands at x
        // = 103.75, y = 110.
        frame.origin = {static_cast<double>(i % 4) * ((W - 80) / 4 + 20) + 10, 60 + 50 * static_cast<double>(i / 4)};
        button->setFrame(frame);
        if (i == 0) button->setSelected(true);
        allTagsView_->addSubview(button);
    }
    // Rounds up. For example, 6 columns give 2 rows and h = 170.
    const double rows = static_cast<double>((tags_.size() + 3) / 4);
    const double h = 70 + 50 * rows;
    for (const auto& subview : allTagsView_->subviews()) {
        if (std::dynamic_pointer_cast<platform::Toolbar>(subview)) subview->setFrame({0, 0, W, h});
    }
    // For H = 667 and h = 170, the cover starts at y = 234 and is 448 high.
    allTagsViewBlackBG_->setFrame({0, h + 64, W, H - (h + 49)});
}

void EarnMoneyViewController::clickTopScrollViewEditButton(platform::Button&) {
    const double H = screenHeight();
    // The cover is attached only if the view is in a window. It starts transparent and fades in.
    if (platform::Window* window = view()->window()) {
        allTagsViewBlackBG_->setAlpha(0);
        window->addSubview(allTagsViewBlackBG_);
    }
    // Raised above the column bar and edit button so the growing panel covers them.
    view()->bringSubviewToFront(*allTagsView_);
    auto panel = allTagsView_;
    auto close = allTagsViewCloseBtn_;
    auto cover = allTagsViewBlackBG_;
    platform::View::animate(kPanelAnimationDuration, [panel, close, cover, H] {
        platform::Rect frame = panel->frame();
        frame.size.height = H - 64 - 49;
        panel->setFrame(frame);
        // Rotates the button a half turn. Closing adds another, so each open-then-close returns it
        // to its starting angle.
        close->setTransform(close->transform().concat(platform::Transform::rotation(-std::numbers::pi)));
        cover->setAlpha(0.8);
    });
}

void EarnMoneyViewController::closeAllTagView() {
    auto panel = allTagsView_;
    auto close = allTagsViewCloseBtn_;
    auto cover = allTagsViewBlackBG_;
    // Weak, so the pending completion doesn't keep the screen alive.
    std::weak_ptr<EarnMoneyViewController> weak = self();
    platform::View::animate(
        kPanelAnimationDuration,
        [panel, close, cover] {
            platform::Rect frame = panel->frame();
            frame.size.height = kBarHeight;
            panel->setFrame(frame);
            close->setTransform(close->transform().concat(platform::Transform::rotation(-std::numbers::pi)));
            cover->setAlpha(0);
        },
        [weak, panel, cover](bool) {
            // The panel goes back behind the column bar only after it has shrunk; doing it earlier
            // would hide the closing animation.
            if (auto screen = weak.lock()) screen->view()->sendSubviewToBack(*panel);
            cover->removeFromSuperview();
        });
}

// Closes through the button's actions, so every target on it runs, the same as a real tap.
void EarnMoneyViewController::tapAllTagsViewBlackBG() { allTagsViewCloseBtn_->sendActions(platform::ControlEvent::TouchUpInside); }

void EarnMoneyViewController::clickTagBtn(TagButton& button) {
    // A picker button and its column's bar button share the same tag. Firing the bar button runs
    // actionbtn, which scrolls to that column.
    if (auto barButton = std::dynamic_pointer_cast<platform::Button>(topScrollView_->viewWithTag(button.tag())))
        barButton->sendActions(platform::ControlEvent::TouchUpInside);
    allTagsViewCloseBtn_->sendActions(platform::ControlEvent::TouchUpInside);
}

void EarnMoneyViewController::checkSelectTag() {
    const double W = screenWidth();
    // Offsets outside the columns, such as a bounce, leave the selection unchanged.
    const long index = static_cast<long>(contentScrollView_->contentOffset().x / W);
    if (index < 0 || static_cast<std::size_t>(index) >= tags_.size()) return;
    const std::string* current = tags_[static_cast<std::size_t>(index)]->name.text();
    for (const auto& subview : allTagsView_->subviews()) {
        auto tag = std::dynamic_pointer_cast<TagButton>(subview);
        if (!tag) continue;
        // Selection matches by title, so columns with the same name are selected together. A
        // column without a name selects none.
        tag->setSelected(current && tag->currentTitle() == *current);
    }
}

}  // namespace pelvar
