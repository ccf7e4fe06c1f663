#pragma once
// The busy indicator's busy view: the picture "LoadingFlipImage" turning
// about its vertical axis, three full turns every four seconds, restarted
// each time the view is laid out in its superview.

#include <memory>

#include "platform/kit/busy_view.h"
#include "platform/ui/image_view.h"

namespace pelvar {

class BusyFlipView : public platform::BusyView {
public:
    explicit BusyFlipView(platform::Rect frame);

    // Stored; enters the size rule only.
    void setStrokeThickness(double t) override { BusyView::setStrokeThickness(t); }
    // Stored; nothing is redrawn.
    void setStrokeColor(platform::Color c) override { BusyView::setStrokeColor(c); }
    // Lays out again while in a superview.
    void setRadius(double r) override;
    void setFrame(platform::Rect frame) override;

    // A square of side 2 x (radius + strokeThickness / 2 + 5).
    platform::Size sizeThatFits(platform::Size size) const override;

    // The turning picture, made at the first layout; none before it.
    std::shared_ptr<platform::ImageView> contentImageView() const { return contentImageView_; }

    static constexpr const char* kAnimationKey = "rotationAnimation";

protected:
    void didMoveToSuperview() override;

private:
    void layoutFlip();
    std::shared_ptr<platform::ImageView> contentImageView_;
};

}  // namespace pelvar
