/*
 * Draws a tab bar's buttons and red dots from its controller's child screens, rebuilding them only
 * when a snapshot of what they would show changes. currentLook gathers titles, images, selection,
 * tint, frame and dots into a Look. rebuild compares that Look with the last one shown and, when
 * they differ, layOut discards every button and dot view and makes them anew. Each button's tap
 * returns to the controller through a weak pointer, and controller_ is set by TabBarController.
 */
#include "platform/ui/tab_bar.h"

#include "platform/ui/tab_bar_controller.h"

namespace platform {

TabBar::TabBar(Rect frame) : View(frame) { setBackgroundColor(Color::white(0.97)); }

Rect TabBar::itemFrame(std::size_t index) const {
    // With no items yet, the width is divided by one rather than zero. For example, a 320-wide bar
    // with 4 items gives frames 80 wide, with item 2 starting at x 160.
    std::size_t n = itemCount_ == 0 ? 1 : itemCount_;
    double w = frame().width() / static_cast<double>(n);
    return {w * static_cast<double>(index), 0, w, frame().height()};
}

void TabBar::showDot(std::size_t index) {
    // Dot changes go through rebuild because the dot set is part of the compared Look.
    dots_.insert(index);
    rebuild();
}

void TabBar::hideDot(std::size_t index) {
    dots_.erase(index);
    rebuild();
}

bool TabBar::ItemLook::operator==(const ItemLook& other) const {
    // Image's own equality leaves out how the picture is drawn.
    auto sameImage = [](const std::optional<Image>& a, const std::optional<Image>& b) {
        // Two absent images match; an absent image and a present one differ.
        if (!a || !b) return !a && !b;
        return *a == *b && a->renderingMode() == b->renderingMode() && a->capInsets() == b->capInsets() &&
               a->resizingMode() == b->resizingMode();
    };
    return title == other.title && selected == other.selected && sameImage(image, other.image);
}

TabBar::Look TabBar::currentLook(const TabBarController& controller) const {
    // The controller pointer is part of the Look, so switching controllers forces a rebuild even
    // when the items match.
    Look look{&controller, {}, tintColor(), frame(), dots_};
    const auto& screens = controller.viewControllers();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        TabBarItem& item = screens[i]->tabBarItem();
        bool selected = i == controller.selectedIndex();
        // The selected tab shows its selectedImage when it has one, and otherwise its normal
        // image.
        look.items.push_back({item.title(), selected && item.selectedImage() ? item.selectedImage() : item.image(),
                              selected});
    }
    return look;
}

// Every change of a tab screen's items (its navigation bar's buttons
// included) reaches the bar; the buttons are made again only when one of
// them would look different.
void TabBar::rebuild() {
    auto controller = controller_.lock();
    std::optional<Look> look;
    if (controller) look = currentLook(*controller);
    // An unchanged look skips layout. With no controller, the look stays empty and layOut only
    // clears the old buttons and dots.
    if (look && look == shown_) return;
    shown_ = std::move(look);
    layOut(controller);
}

namespace {

// A tab shows its picture above its title, the two centred together: the
// button lays them out side by side, so each moves by half the other's size.
void stackImageAboveTitle(Button& button) {
    const Size image = button.currentImage() ? button.currentImage()->size() : Size{};
    const Size title = button.currentTitle().empty() ? Size{} : button.titleLabel().sizeThatFits({0, 0});
    // A missing image or an empty title leaves the button's default side-by-side layout.
    if (image.width <= 0 || image.height <= 0 || title.width <= 0) return;
    // Example: a 24 by 24 image with a 40 by 12 title gives image insets {-6, 20, 6, -20} and
    // title insets {12, -12, -12, 12}.
    button.setImageEdgeInsets({-title.height / 2, title.width / 2, title.height / 2, -title.width / 2});
    button.setTitleEdgeInsets({image.height / 2, -image.width / 2, -image.height / 2, image.width / 2});
}

}  // namespace

void TabBar::layOut(const std::shared_ptr<TabBarController>& controller) {
    for (auto& b : buttons_) b->removeFromSuperview();
    for (auto& d : dotViews_) d->removeFromSuperview();
    buttons_.clear();
    dotViews_.clear();
    if (!controller) return;
    // itemCount_ feeds itemFrame, so it must be set before the frames below are taken.
    itemCount_ = shown_->items.size();
    for (std::size_t i = 0; i < shown_->items.size(); ++i) {
        const ItemLook& item = shown_->items[i];
        bool selected = item.selected;
        auto button = Button::make(ButtonType::Custom);
        button->setName("tab" + std::to_string(i));
        button->setTitle(item.title);
        button->setTitleColor(selected ? shown_->tint : Color::gray());
        if (item.image) button->setImage(item.image);
        button->setSelected(selected);
        button->titleLabel().setFont(Font::system(10));
        stackImageAboveTitle(*button);
        button->setFrame(itemFrame(i));
        std::weak_ptr<TabBarController> weak = controller;
        // The action holds only a weak controller pointer, so a button in the bar that the
        // controller owns does not keep the controller alive.
        button->addAction(ControlEvent::TouchUpInside, "tab" + std::to_string(i), [weak, i](Control&) {
            if (auto c = weak.lock()) c->tapTab(i);
        });
        addSubview(button);
        buttons_.push_back(button);
    }
    for (std::size_t i : shown_->dots) {
        // Dots whose index is past the last tab stay in dots_ but are not drawn until enough tabs
        // exist.
        if (i >= buttons_.size()) continue;
        Rect f = itemFrame(i);
        // The dot is 10 points square, sits 12 points right of the tab's centre and 5 from the
        // top, and the corner radius of 5 makes it round.
        auto dot = std::make_shared<View>(Rect{f.midX() + 12, 5, 10, 10});
        dot->setName("redDot" + std::to_string(i));
        dot->setBackgroundColor(Color::redColor());
        dot->layer().setCornerRadius(5);
        dot->setUserInteractionEnabled(false);
        addSubview(dot);
        dotViews_.push_back(dot);
    }
}

}  // namespace platform
