/*
 * Holds what a screen gives a navigation bar (title or title view, left and right items, back
 * item, back-button flags) and what it gives a tab bar (title, images, badge, tag). Setters that
 * change what a bar shows store the value and then call a single onChange callback, which an owner
 * installs. A setter run before any callback is installed only stores the value.
 */
#pragma once
// What a screen shows in a navigation bar while it is on top, and what the
// tab bar shows for it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/bar_button_item.h"
#include "platform/ui/image.h"

namespace platform {

class View;

// Setters notify even when the new value equals the old one, so an owner may react with no visible
// change.
class NavigationItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); changed(); }
    std::shared_ptr<View> titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> v) { titleView_ = std::move(v); changed(); }
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) { left_ = std::move(items); changed(); }
    // A null item clears the left items rather than storing a null entry. The single-item getters
    // return only the first of several items.
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) { setLeftBarButtonItems(item ? std::vector{item} : std::vector<std::shared_ptr<BarButtonItem>>{}); }
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) { right_ = std::move(items); changed(); }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) { setRightBarButtonItems(item ? std::vector{item} : std::vector<std::shared_ptr<BarButtonItem>>{}); }
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
    // The item the next screen's back button shows for this one.
    std::shared_ptr<BarButtonItem> backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) { back_ = std::move(item); changed(); }
    bool leftItemsSupplementBackButton() const { return supplement_; }
    void setLeftItemsSupplementBackButton(bool s) { supplement_ = s; changed(); }
    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool h) { hidesBack_ = h; changed(); }

    // Replaces any earlier callback, and an empty function turns notification off.
    void setOnChange(std::function<void()> f) { onChange_ = std::move(f); }

private:
    void changed() {
        if (onChange_) onChange_();
    }
    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> left_;
    std::vector<std::shared_ptr<BarButtonItem>> right_;
    std::shared_ptr<BarButtonItem> back_;
    bool supplement_ = false;
    bool hidesBack_ = false;
    std::function<void()> onChange_;
};

class TabBarItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); changed(); }
    const std::optional<Image>& image() const { return image_; }
    void setImage(std::optional<Image> i) { image_ = std::move(i); changed(); }
    const std::optional<Image>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::optional<Image> i) { selectedImage_ = std::move(i); changed(); }
    const std::string& badgeValue() const { return badge_; }
    void setBadgeValue(std::string b) { badge_ = std::move(b); changed(); }
    int tag() const { return tag_; }
    // The only setter in either class that does not call onChange.
    void setTag(int t) { tag_ = t; }

    void setOnChange(std::function<void()> f) { onChange_ = std::move(f); }

private:
    void changed() {
        if (onChange_) onChange_();
    }
    std::string title_;
    std::optional<Image> image_;
    std::optional<Image> selectedImage_;
    std::string badge_;
    int tag_ = 0;
    std::function<void()> onChange_;
};

}  // namespace platform
