/*
 * Factories that build bar items as shared objects, each setting only the fields its kind uses,
 * and the tap that runs an item's single action.
 */
#include "platform/ui/bar_button_item.h"

namespace platform {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, BarButtonItemStyle style) {
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(Image image) {
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = std::move(image);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem systemItem) {
    auto item = std::make_shared<BarButtonItem>();
    item->systemItem_ = systemItem;
    // Only Done and Cancel get a default title; Add, None and the two spaces stay untitled.
    if (systemItem == BarButtonSystemItem::Done) item->title_ = "Done";
    if (systemItem == BarButtonSystemItem::Cancel) item->title_ = "Cancel";
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
    // A fixed space is a FixedSpace system item with its width set afterwards.
    auto item = withSystemItem(BarButtonSystemItem::FixedSpace);
    item->width_ = width;
    return item;
}

bool BarButtonItem::tap() {
    if (!enabled_ || !action_.run) return false;
    // Holds the item alive while the action runs; shared_from_this needs the item to be owned by a
    // shared_ptr, as every factory here makes it.
    auto keep = shared_from_this();
    action_.run(*this);
    return true;
}

}  // namespace platform
