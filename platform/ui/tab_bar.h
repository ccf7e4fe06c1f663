#pragma once
// The bar of a tab bar screen: one button per tab with its title and image
// (the selected image on the selected tab), badges and red dots.

#include <memory>
#include <set>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/view.h"

namespace platform {

class TabBarController;

class TabBar : public View {
public:
    explicit TabBar(Rect frame);

    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c) { barTint_ = c; }
    // The colour of the selected tab's title.
    Color selectedTintColor() const { return tintColor(); }

    // The tab buttons, in tab order.
    const std::vector<std::shared_ptr<Button>>& itemButtons() const { return buttons_; }
    Rect itemFrame(std::size_t index) const;
    // A small red dot at the top right of a tab's image.
    void showDot(std::size_t index);
    void hideDot(std::size_t index);
    bool isDotShown(std::size_t index) const { return dots_.count(index) > 0; }

    // Lays the buttons and dots out anew from the tabs; does nothing when
    // what the bar shows has not changed since it was last laid out.
    void rebuild();

    static constexpr double kHeight = 49;

private:
    friend class TabBarController;
    // What one tab's button is made from.
    struct ItemLook {
        std::string title;
        std::optional<Image> image;
        bool selected = false;
        bool operator==(const ItemLook&) const;
    };
    // Everything the buttons and dots are made from.
    struct Look {
        const TabBarController* controller = nullptr;
        std::vector<ItemLook> items;
        Color tint;
        Rect frame;
        std::set<std::size_t> dots;
        bool operator==(const Look&) const = default;
    };
    Look currentLook(const TabBarController& controller) const;
    void layOut(const std::shared_ptr<TabBarController>& controller);

    std::optional<Look> shown_;
    std::weak_ptr<TabBarController> controller_;
    std::optional<Color> barTint_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::size_t itemCount_ = 0;
    std::set<std::size_t> dots_;
    std::vector<std::shared_ptr<View>> dotViews_;
};

}  // namespace platform
