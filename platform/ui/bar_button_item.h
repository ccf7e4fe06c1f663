/*
 * Declares a navigation or toolbar item that holds one look (a title, an image, a custom view or a
 * system item), plus its width, tint, tag and enabled flag, and a single target-action. The static
 * factories make items owned by a shared_ptr, which tap() needs because it calls shared_from_this.
 * setAction and setTarget both replace the one stored action instead of adding to it. tap() runs
 * that action only while the item is enabled.
 */
#pragma once
// An item of a navigation bar or toolbar: a title, an image, a custom view
// or a space, with a target-action.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/action.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"

namespace platform {

class View;

enum class BarButtonSystemItem { None, Done, Cancel, Add, FixedSpace, FlexibleSpace };
enum class BarButtonItemStyle { Plain, Done };

// Items are shared objects; the action receives the item itself as its argument.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    BarButtonItem() = default;
    static std::shared_ptr<BarButtonItem> withTitle(std::string title, BarButtonItemStyle style = BarButtonItemStyle::Plain);
    static std::shared_ptr<BarButtonItem> withImage(Image image);
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item);
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    const std::optional<Image>& image() const { return image_; }
    void setImage(std::optional<Image> i) { image_ = std::move(i); }
    std::shared_ptr<View> customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> v) { customView_ = std::move(v); }
    BarButtonSystemItem systemItem() const { return systemItem_; }
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle s) { style_ = s; }
    double width() const { return width_; }
    void setWidth(double w) { width_ = w; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(Color c) { tint_ = c; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // Replaces any earlier action; the name is stored with the callable and returned by action().
    void setAction(std::string name, std::function<void(BarButtonItem&)> run) { action_ = {std::move(name), std::move(run)}; }
    template <class T, class M>
    void setTarget(const std::shared_ptr<T>& target, M method, std::string name) {
        setAction(std::move(name), weakAction<BarButtonItem>(target, method));
    }
    const TargetAction<BarButtonItem>& action() const { return action_; }
    // A finger on the item: its action runs when it is enabled and has one.
    bool tap();

private:
    std::string title_;
    std::optional<Image> image_;
    std::shared_ptr<View> customView_;
    // Stays None unless the item was made by withSystemItem or fixedSpace.
    BarButtonSystemItem systemItem_ = BarButtonSystemItem::None;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    // Set only by fixedSpace or setWidth; zero otherwise.
    double width_ = 0;
    // While this is false, tap() runs nothing and returns false.
    bool enabled_ = true;
    std::optional<Color> tint_;
    int tag_ = 0;
    TargetAction<BarButtonItem> action_;
};

}  // namespace platform
