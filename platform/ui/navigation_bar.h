#pragma once
// The bar at the top of a navigation stack: the top screen's title (or
// title view), its left and right items, and the back button that pops the
// stack when the top screen lets it show.

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace platform {

class NavigationController;

// Looks every navigation bar made afterwards starts with (set once at start).
struct NavigationBarAppearance {
    std::optional<Color> barTintColor;
    std::optional<Color> tintColor;
    std::optional<Font> titleFont;
    std::optional<Color> titleColor;
};

class NavigationBar : public View {
public:
    explicit NavigationBar(Rect frame);
    static NavigationBarAppearance& appearance();

    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c) { barTint_ = c; }
    // An opaque bar (the default) has its stack's screens laid out below it;
    // under a translucent one a screen may reach up to the top.
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool t) { translucent_ = t; }
    // Font and colour of the title.
    Font titleFont() const { return titleFont_; }
    void setTitleFont(Font f) { titleFont_ = std::move(f); rebuild(); }
    Color titleColor() const { return titleColor_; }
    void setTitleColor(Color c) { titleColor_ = c; rebuild(); }
    const std::optional<Image>& backIndicatorImage() const { return backImage_; }
    void setBackIndicatorImage(std::optional<Image> i) { backImage_ = std::move(i); rebuild(); }
    const std::optional<Image>& backIndicatorTransitionMaskImage() const { return backMask_; }
    void setBackIndicatorTransitionMaskImage(std::optional<Image> i) { backMask_ = std::move(i); }

    // What the bar shows now.
    std::string titleText() const;
    std::shared_ptr<Button> backButton() const { return backButton_; }
    // The buttons (or custom views) of the left and right items, in order.
    const std::vector<std::shared_ptr<View>>& leftItemViews() const { return leftViews_; }
    const std::vector<std::shared_ptr<View>>& rightItemViews() const { return rightViews_; }

    // Rebuilds the bar's content from its navigation stack.
    void rebuild();

private:
    friend class NavigationController;
    std::shared_ptr<View> viewForItem(const std::shared_ptr<class BarButtonItem>& item);

    std::weak_ptr<NavigationController> controller_;
    std::optional<Color> barTint_;
    bool translucent_ = false;
    Font titleFont_ = Font::boldSystem(17);
    Color titleColor_ = Color::black();
    std::optional<Image> backImage_;
    std::optional<Image> backMask_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<View>> leftViews_;
    std::vector<std::shared_ptr<View>> rightViews_;
};

}  // namespace platform
