/*
 * Builds the bar's content from the top screen of the controller it is linked to. That content is
 * a back button when the stack allows one, left items packed from the left edge, right items
 * packed from the right edge, and a centred title label or title view. A process-wide appearance
 * object seeds each new bar's tint, tint colour, title font and title colour, and it registers a
 * reset with the instance registry. Every rebuild first removes everything the previous one added,
 * so it can be called again after any stack, item or style change.
 */
#include "platform/ui/navigation_bar.h"

#include "platform/base/instance_registry.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/navigation_controller.h"

namespace platform {

// Created on first use and never deleted. The registered callback resets it to defaults by calling
// this same function.
NavigationBarAppearance& NavigationBar::appearance() {
    static NavigationBarAppearance* a = [] {
        auto* x = new NavigationBarAppearance();
        InstanceRegistry::add([] { NavigationBar::appearance() = NavigationBarAppearance{}; });
        return x;
    }();
    return *a;
}

// Appearance values that are unset leave the member defaults in place. The bar tint is copied even
// when it is empty.
NavigationBar::NavigationBar(Rect frame) : View(frame) {
    setBackgroundColor(Color::white(0.97));
    const auto& a = appearance();
    barTint_ = a.barTintColor;
    if (a.tintColor) setTintColor(*a.tintColor);
    if (a.titleFont) titleFont_ = *a.titleFont;
    if (a.titleColor) titleColor_ = *a.titleColor;
}

std::string NavigationBar::titleText() const {
    // Empty when no title label exists or the label is not in the bar, as when a title view is
    // shown instead.
    return titleLabel_ && titleLabel_->superview() ? titleLabel_->text() : std::string();
}

// Returns null for a null item and for spacing items, and the caller skips both. A custom view is
// returned as is. Otherwise a system button is made that copies the item's title, image, tint and
// enabled state.
std::shared_ptr<View> NavigationBar::viewForItem(const std::shared_ptr<BarButtonItem>& item) {
    if (!item) return nullptr;
    if (item->customView()) return item->customView();
    if (item->systemItem() == BarButtonSystemItem::FixedSpace || item->systemItem() == BarButtonSystemItem::FlexibleSpace)
        return nullptr;
    auto button = Button::make(ButtonType::System);
    if (!item->title().empty()) button->setTitle(item->title());
    if (item->image()) button->setImage(item->image());
    if (item->tintColor()) button->setTitleColor(item->tintColor());
    button->setEnabled(item->isEnabled());
    // The button holds the item only weakly, so the button does not keep its item alive, and a tap
    // after the item is gone does nothing.
    std::weak_ptr<BarButtonItem> weak = item;
    button->addAction(ControlEvent::TouchUpInside, item->action().name, [weak](Control&) {
        if (auto i = weak.lock()) i->tap();
    });
    button->sizeToFit();
    // A button narrower than 30 gets a whole new 30 by 44 frame, not just a wider one.
    if (button->frame().width() < 30) button->setFrame({0, 0, 30, 44});
    return button;
}

void NavigationBar::rebuild() {
    for (auto& v : leftViews_) v->removeFromSuperview();
    for (auto& v : rightViews_) v->removeFromSuperview();
    leftViews_.clear();
    rightViews_.clear();
    if (titleLabel_) titleLabel_->removeFromSuperview();
    if (titleView_) titleView_->removeFromSuperview();
    if (backButton_) backButton_->removeFromSuperview();
    titleView_.reset();
    backButton_.reset();

    // With no linked controller or an empty stack, the bar stays empty after the teardown above.
    auto nav = controller_.lock();
    if (!nav || nav->viewControllers().empty()) return;
    const auto& stack = nav->viewControllers();
    auto top = stack.back();
    NavigationItem& item = top->navigationItem();
    double w = frame().width(), h = frame().height();

    double left = 8;
    // The back button shows only when a screen lies beneath the top one and the top item does not
    // hide it. The top item must also have no left items, or ask for its left items to sit beside
    // the button.
    bool showBack = stack.size() >= 2 && !item.hidesBackButton() &&
                    (item.leftBarButtonItems().empty() || item.leftItemsSupplementBackButton());
    if (showBack) {
        auto& previous = stack[stack.size() - 2];
        // The title comes from the screen below: its back item's title, else its own navigation
        // title, else "Back".
        std::string backTitle = previous->navigationItem().backBarButtonItem()
                                    ? previous->navigationItem().backBarButtonItem()->title()
                                    : (previous->navigationItem().title().empty() ? "Back" : previous->navigationItem().title());
        backButton_ = Button::make(ButtonType::System);
        backButton_->setName("back");
        backButton_->setImage(backImage_ ? *backImage_ : Image::placeholder("navigation_back", {13, 21}));
        if (!backTitle.empty()) backButton_->setTitle(backTitle);
        std::weak_ptr<NavigationController> weakNav = nav;
        backButton_->addAction(ControlEvent::TouchUpInside, "back", [weakNav](Control&) {
            if (auto n = weakNav.lock()) n->popViewController(true);
        });
        backButton_->sizeToFit();
        backButton_->setFrame({left, 0, std::max(30.0, backButton_->frame().width()), h});
        addSubview(backButton_);
        left += backButton_->frame().width() + 8;
    }
    for (auto& barItem : item.leftBarButtonItems()) {
        // A fixed space only moves the cursor by its width and gets no view.
        if (barItem && barItem->systemItem() == BarButtonSystemItem::FixedSpace) {
            left += barItem->width();
            continue;
        }
        auto v = viewForItem(barItem);
        if (!v) continue;
        v->setFrame({left, (h - v->frame().height()) / 2, v->frame().width(), v->frame().height()});
        addSubview(v);
        leftViews_.push_back(v);
        left += v->frame().width() + 8;
    }
    double right = w - 8;
    // Right items are placed from the right edge inward, so the first item in the list ends up
    // rightmost.
    for (auto& barItem : item.rightBarButtonItems()) {
        if (barItem && barItem->systemItem() == BarButtonSystemItem::FixedSpace) {
            right -= barItem->width();
            continue;
        }
        auto v = viewForItem(barItem);
        if (!v) continue;
        right -= v->frame().width();
        v->setFrame({right, (h - v->frame().height()) / 2, v->frame().width(), v->frame().height()});
        addSubview(v);
        rightViews_.push_back(v);
        right -= 8;
    }
    if (item.titleView()) {
        titleView_ = item.titleView();
        Rect f = titleView_->frame();
        titleView_->setFrame({(w - f.width()) / 2, (h - f.height()) / 2, f.width(), f.height()});
        addSubview(titleView_);
    } else {
        if (!titleLabel_) titleLabel_ = std::make_shared<Label>();
        titleLabel_->setText(item.title().empty() ? top->title() : item.title());
        titleLabel_->setFont(titleFont_);
        titleLabel_->setTextColor(titleColor_);
        titleLabel_->setTextAlignment(TextAlignment::Center);
        // The width is capped so the centred label clears the wider side's items. With w 320, left
        // 100 and right 260, max(100, 60) is 100, so the cap is 320 - 200 = 120.
        double tw = std::min(titleLabel_->sizeThatFits({0, 0}).width, std::max(0.0, w - 2 * std::max(left, w - right)));
        titleLabel_->setFrame({(w - tw) / 2, 0, tw, h});
        addSubview(titleLabel_);
    }
}

}  // namespace platform
