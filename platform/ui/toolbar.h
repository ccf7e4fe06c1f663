#pragma once
// A bar of items (buttons, spaces) along an edge, as above a keyboard.

#include <memory>
#include <vector>

#include "platform/ui/bar_button_item.h"
#include "platform/ui/view.h"

namespace platform {

class Toolbar : public View {
public:
    explicit Toolbar(Rect frame = {});

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c) { barTint_ = c; }
    // The views standing for the items, in order (spaces have none).
    const std::vector<std::shared_ptr<View>>& itemViews() const { return itemViews_; }

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> itemViews_;
    std::optional<Color> barTint_;
};

}  // namespace platform
