/*
 * Builds one view for each bar button item and lays those views out left to right along the bar.
 * setItems drops the old item views, makes a system button for each item without a custom view
 * (space items get no view), adds each view as a subview and lays them out. layoutSubviews walks
 * items_ and itemViews_ in step, so the two lists must stay in the same order, with spaces
 * skipped. Flexible spaces share whatever width is left after the margins, the fixed spaces and
 * the views.
 */
#include "platform/ui/toolbar.h"

#include "platform/ui/button.h"

namespace platform {

Toolbar::Toolbar(Rect frame) : View(frame) { setBackgroundColor(Color::white(0.97)); }

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    for (auto& v : itemViews_) v->removeFromSuperview();
    itemViews_.clear();
    items_ = std::move(items);
    for (auto& item : items_) {
        if (!item) continue;
        if (item->systemItem() == BarButtonSystemItem::FixedSpace ||
            item->systemItem() == BarButtonSystemItem::FlexibleSpace)
            continue;
        std::shared_ptr<View> view = item->customView();
        if (!view) {
            auto button = Button::make(ButtonType::System);
            if (!item->title().empty()) button->setTitle(item->title());
            if (item->image()) button->setImage(item->image());
            button->setEnabled(item->isEnabled());
            // The button holds its item only weakly, so the item in items_ is not kept alive by
            // its own button, and a tap after the item is gone does nothing.
            std::weak_ptr<BarButtonItem> weak = item;
            button->addAction(ControlEvent::TouchUpInside, item->action().name, [weak](Control&) {
                if (auto i = weak.lock()) i->tap();
            });
            button->sizeToFit();
            view = button;
        }
        addSubview(view);
        itemViews_.push_back(view);
    }
    layoutSubviews();
}

void Toolbar::layoutSubviews() {
    // Items from the left; flexible spaces share what is left over.
    double fixed = 0;
    int flexible = 0;
    std::size_t viewIndex = 0;
    for (auto& item : items_) {
        if (!item) continue;
        if (item->systemItem() == BarButtonSystemItem::FlexibleSpace) ++flexible;
        else if (item->systemItem() == BarButtonSystemItem::FixedSpace) fixed += item->width();
        else if (viewIndex < itemViews_.size()) fixed += itemViews_[viewIndex++]->frame().width() + 8;
    }
    // The width left over for flexible spaces. Example: bounds 320 wide, two buttons 40 wide and a
    // fixed space of 20 give fixed = 48 + 48 + 20 = 116 and spare = 320 - 16 - 116 = 188, so each
    // of two flexible spaces adds 94. When the items overflow the bar, spare is 0 and flexible
    // spaces add nothing.
    double spare = std::max(0.0, bounds().width() - 16 - fixed);
    double x = 8;
    viewIndex = 0;
    for (auto& item : items_) {
        if (!item) continue;
        if (item->systemItem() == BarButtonSystemItem::FlexibleSpace) {
            x += flexible ? spare / flexible : 0;
        } else if (item->systemItem() == BarButtonSystemItem::FixedSpace) {
            x += item->width();
        } else if (viewIndex < itemViews_.size()) {
            auto& v = itemViews_[viewIndex++];
            Rect f = v->frame();
            // Each view keeps its own size and is centred vertically in the bar.
            v->setFrame({x, (bounds().height() - f.height()) / 2, f.width(), f.height()});
            x += f.width() + 8;
        }
    }
}

}  // namespace platform
