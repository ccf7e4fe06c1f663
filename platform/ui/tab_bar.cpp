#include "platform/ui/tab_bar.h"

#include "platform/ui/tab_bar_controller.h"

namespace platform {

TabBar::TabBar(Rect frame) : View(frame) { setBackgroundColor(Color::white(0.97)); }

Rect TabBar::itemFrame(std::size_t index) const {
    std::size_t n = itemCount_ == 0 ? 1 : itemCount_;
    double w = frame().width() / static_cast<double>(n);
    return {w * static_cast<double>(index), 0, w, frame().height()};
}

void TabBar::showDot(std::size_t index) {
    dots_.insert(index);
    rebuild();
}

void TabBar::hideDot(std::size_t index) {
    dots_.erase(index);
    rebuild();
}

void TabBar::rebuild() {
    for (auto& b : buttons_) b->removeFromSuperview();
    for (auto& d : dotViews_) d->removeFromSuperview();
    buttons_.clear();
    dotViews_.clear();
    auto controller = controller_.lock();
    if (!controller) return;
    const auto& screens = controller->viewControllers();
    itemCount_ = screens.size();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        TabBarItem& item = screens[i]->tabBarItem();
        bool selected = i == controller->selectedIndex();
        auto button = Button::make(ButtonType::Custom);
        button->setName("tab" + std::to_string(i));
        button->setTitle(item.title());
        button->setTitleColor(selected ? tintColor() : Color::gray());
        auto image = selected && item.selectedImage() ? item.selectedImage() : item.image();
        if (image) button->setImage(image);
        button->setSelected(selected);
        button->titleLabel().setFont(Font::system(10));
        button->setFrame(itemFrame(i));
        std::weak_ptr<TabBarController> weak = controller;
        button->addAction(ControlEvent::TouchUpInside, "tab" + std::to_string(i), [weak, i](Control&) {
            if (auto c = weak.lock()) c->tapTab(i);
        });
        addSubview(button);
        buttons_.push_back(button);
    }
    for (std::size_t i : dots_) {
        if (i >= buttons_.size()) continue;
        Rect f = itemFrame(i);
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
