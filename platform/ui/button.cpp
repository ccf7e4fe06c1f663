/*
 * Builds a button from a title label and an image view whose content follows the control state.
 * Each per-state setter and each change of enabled, selected or highlighted calls refresh, which
 * copies the current title, colour and image into the subviews and lays them out. refresh does
 * nothing until the button is owned by a shared_ptr, so make() or the first layoutSubviews
 * finishes the setup and adds the subviews exactly once.
 */
#include "platform/ui/button.h"

#include <algorithm>

namespace platform {

Button::Button(ButtonType type, Rect frame)
    : Control(frame), type_(type), titleLabel_(std::make_shared<Label>()), imageView_(std::make_shared<ImageView>()) {
    // System buttons use a 15-point system font, custom buttons an 18-point one.
    titleLabel_->setFont(Font::system(type == ButtonType::System ? 15 : 18));
    titleLabel_->setTextAlignment(TextAlignment::Center);
}

std::shared_ptr<Button> Button::make(ButtonType type, Rect frame) {
    auto b = std::make_shared<Button>(type, frame);
    b->refresh();
    return b;
}

// Tries the state's own entry, then the Normal one; e.g. with only a Normal title set,
// title(Highlighted) returns that title, and with neither set it returns no value.
template <class T>
std::optional<T> Button::lookup(const std::map<ControlState, T>& m, ControlState s) {
    if (auto it = m.find(s); it != m.end()) return it->second;
    if (auto it = m.find(ControlState::Normal); it != m.end()) return it->second;
    return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    // An empty optional erases the state's entry, so that state falls back to the Normal value
    // again.
    if (title) titles_[state] = *title; else titles_.erase(state);
    refresh();
}
std::optional<std::string> Button::title(ControlState state) const { return lookup(titles_, state); }

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
    if (color) titleColors_[state] = *color; else titleColors_.erase(state);
    refresh();
}
std::optional<Color> Button::titleColor(ControlState state) const { return lookup(titleColors_, state); }

void Button::setImage(std::optional<Image> image, ControlState state) {
    if (image) images_[state] = *image; else images_.erase(state);
    refresh();
}
std::optional<Image> Button::image(ControlState state) const { return lookup(images_, state); }

void Button::setBackgroundImage(std::optional<Image> image, ControlState state) {
    if (image) backgroundImages_[state] = *image; else backgroundImages_.erase(state);
    refresh();
}
std::optional<Image> Button::backgroundImage(ControlState state) const { return lookup(backgroundImages_, state); }

std::string Button::currentTitle() const { return title(state()).value_or(""); }

Color Button::currentTitleColor() const {
    if (auto c = titleColor(state())) return *c;
    // With no colour for the state or for Normal, a system button uses its tint when enabled and
    // gray when disabled; a custom button uses white.
    if (type_ == ButtonType::System) return isEnabled() ? tintColor() : Color::gray();
    return Color::whiteColor();
}

std::optional<Image> Button::currentImage() const { return image(state()); }
std::optional<Image> Button::currentBackgroundImage() const { return backgroundImage(state()); }

void Button::setEnabled(bool e) {
    Control::setEnabled(e);
    refresh();
}
void Button::setSelected(bool s) {
    Control::setSelected(s);
    refresh();
}
void Button::setHighlighted(bool h) {
    Control::setHighlighted(h);
    refresh();
}

void Button::refresh() {
    if (weak_from_this().expired()) return;  // finished by make() or the first layout
    if (!built_) {
        built_ = true;
        addSubview(imageView_);
        addSubview(titleLabel_);
    }
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(currentTitleColor());
    // An empty title hides the label, and layoutSubviews also gives it zero size, so the image
    // alone is centred.
    titleLabel_->setHidden(currentTitle().empty());
    imageView_->setImage(currentImage());
    imageView_->setHidden(!currentImage());
    layoutSubviews();
}

void Button::setFrame(Rect frame) {
    Control::setFrame(frame);
    // Before the subviews are added there is nothing to place.
    if (built_) layoutSubviews();
}

void Button::layoutSubviews() {
    if (!built_) {
        refresh();
        return;
    }
    Rect content = insetRect(bounds(), contentInsets_);
    Size imageSize = currentImage() ? currentImage()->size() : Size{};
    // A picture larger than the content area is squeezed into it, side by side.
    imageSize.width = std::clamp(imageSize.width, 0.0, std::max(0.0, content.width()));
    imageSize.height = std::clamp(imageSize.height, 0.0, std::max(0.0, content.height()));
    Size titleSize = currentTitle().empty() ? Size{} : titleLabel_->sizeThatFits({content.width(), 0});
    // The title gets only the width left beside the image; e.g. content 100 wide, an image 30 wide
    // and a title wanting 90 leaves the title 70.
    titleSize.width = std::min(titleSize.width, std::max(0.0, content.width() - imageSize.width));
    double total = imageSize.width + titleSize.width;
    double x = content.x();
    // Center splits the spare width; e.g. content 100 wide with an image of 20 and a title of 40
    // starts at content.x + 20. Left and Fill both start at the content's left edge.
    if (hAlign_ == ContentHorizontalAlignment::Center) x += (content.width() - total) / 2;
    if (hAlign_ == ContentHorizontalAlignment::Right) x += content.width() - total;
    // Each part is centred vertically in the content area; the image and title insets shrink the
    // parts only after this placement.
    Rect imageRect{x, content.y() + (content.height() - imageSize.height) / 2, imageSize.width, imageSize.height};
    Rect titleRect{x + imageSize.width, content.y() + (content.height() - titleSize.height) / 2, titleSize.width,
                   titleSize.height};
    imageView_->setFrame(insetRect(imageRect, imageInsets_));
    titleLabel_->setFrame(insetRect(titleRect, titleInsets_));
}

Size Button::sizeThatFits(Size size) const {
    (void)size;
    Size imageSize = currentImage() ? currentImage()->size() : Size{};
    Size titleSize = currentTitle().empty() ? Size{} : titleLabel_->sizeThatFits({0, 0});
    // A background image sets the size only when there is neither an image nor any title width.
    // The size argument is not used, and the image and title insets are not counted.
    if (auto bg = currentBackgroundImage(); bg && imageSize.width == 0 && titleSize.width == 0) return bg->size();
    return {imageSize.width + titleSize.width + contentInsets_.left + contentInsets_.right,
            std::max(imageSize.height, titleSize.height) + contentInsets_.top + contentInsets_.bottom};
}

}  // namespace platform
