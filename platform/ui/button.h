/*
 * Declares a control whose look is kept in four maps keyed by control state, read through a lookup
 * that falls back to the Normal entry. The current accessors resolve those maps against
 * Control::state(), and the button shows the result through a label and an image view that it
 * creates itself. Layout places the image and then the title in one row inside the content insets,
 * aligned by contentHorizontalAlignment.
 */
#pragma once
// A button: per-state titles, title colours, images and background images,
// shown through its title label and image view.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace platform {

enum class ButtonType { Custom, System };
enum class ContentHorizontalAlignment { Center, Left, Right, Fill };

class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom, Rect frame = {});
    // Use this rather than the bare constructor: it owns the button through a shared_ptr and runs
    // the first refresh, which adds the subviews.
    static std::shared_ptr<Button> make(ButtonType type = ButtonType::Custom, Rect frame = {});
    ButtonType buttonType() const { return type_; }

    // Per-state looks; a state without its own value shows the normal one.
    void setTitle(std::optional<std::string> title, ControlState state = ControlState::Normal);
    std::optional<std::string> title(ControlState state) const;
    void setTitleColor(std::optional<Color> color, ControlState state = ControlState::Normal);
    std::optional<Color> titleColor(ControlState state) const;
    void setImage(std::optional<Image> image, ControlState state = ControlState::Normal);
    std::optional<Image> image(ControlState state) const;
    void setBackgroundImage(std::optional<Image> image, ControlState state = ControlState::Normal);
    std::optional<Image> backgroundImage(ControlState state) const;

    // What shows in the current state.
    std::string currentTitle() const;
    Color currentTitleColor() const;
    std::optional<Image> currentImage() const;
    std::optional<Image> currentBackgroundImage() const;

    // The title label and image view (created with the button).
    Label& titleLabel() { return *titleLabel_; }
    ImageView& imageView() { return *imageView_; }

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    // The inset and alignment setters only request layout, whereas the per-state setters and the
    // state changes refresh immediately.
    void setContentEdgeInsets(EdgeInsets in) { contentInsets_ = in; setNeedsLayout(); }
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(EdgeInsets in) { titleInsets_ = in; setNeedsLayout(); }
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(EdgeInsets in) { imageInsets_ = in; setNeedsLayout(); }
    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a) { hAlign_ = a; setNeedsLayout(); }
    bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool a) { adjustsWhenHighlighted_ = a; }

    void setEnabled(bool e) override;
    void setSelected(bool s) override;
    void setHighlighted(bool h) override;
    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    void setFrame(Rect frame) override;

private:
    template <class T>
    static std::optional<T> lookup(const std::map<ControlState, T>& m, ControlState s);
    // Copies the current state's look into the subviews and lays them out; does nothing while the
    // button is not owned by a shared_ptr.
    void refresh();

    ButtonType type_;
    // Only states given a value have entries; a missing entry means the Normal value applies.
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, Color> titleColors_;
    std::map<ControlState, Image> images_;
    std::map<ControlState, Image> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
    // Centre by default; Left and Fill both begin at the content's left edge.
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
    bool adjustsWhenHighlighted_ = true;
    // Becomes true once the subviews have been added; setFrame and layoutSubviews check it before
    // placing anything.
    bool built_ = false;
};

}  // namespace platform
