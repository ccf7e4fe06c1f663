/*
 * Draws a picture turning about its vertical axis as the busy indicator's busy view. The image
 * view is made at the first layout in a superview, centred, with side 1.5 x (radius +
 * strokeThickness / 2 + 5), three quarters of the sizeThatFits side; with radius 20 and stroke 2
 * that gives 52 and 39. Its frame is set only then, so later radius or frame changes do not resize
 * it. Each layout adds the animation again under the same key, so the running one is replaced.
 */
#include "core/busy_flip_view.h"

#include <numbers>

namespace pelvar {

using platform::LayerAnimation;

BusyFlipView::BusyFlipView(platform::Rect frame) : BusyView(frame) {}

platform::Size BusyFlipView::sizeThatFits(platform::Size) const {
    double side = 2 * (radius() + strokeThickness() / 2 + 5);
    return {side, side};
}

void BusyFlipView::setRadius(double r) {
    BusyView::setRadius(r);
    if (superview()) layoutFlip();
}

void BusyFlipView::setFrame(platform::Rect frame) {
    BusyView::setFrame(frame);
    if (superview()) layoutFlip();
}

void BusyFlipView::didMoveToSuperview() {
    // Moving out of a superview changes nothing visible.
    if (superview()) layoutFlip();
}

void BusyFlipView::layoutFlip() {
    if (!contentImageView_) {
        double side = 1.5 * (radius() + strokeThickness() / 2 + 5);
        platform::Size size = frame().size;
        contentImageView_ = std::make_shared<platform::ImageView>(platform::Image::named("LoadingFlipImage"));
        contentImageView_->setFrame({(size.width - side) / 2, (size.height - side) / 2, side, side});
        addSubview(contentImageView_);
    }
    LayerAnimation flip = LayerAnimation::basic("transform.rotation.y");
    flip.fromValue = 0.0;
    // 6π radians over a duration of 4 is three full turns; the value passes through float.
    flip.toValue = static_cast<double>(static_cast<float>(6 * std::numbers::pi));
    flip.duration = 4;
    flip.cumulative = true;
    flip.repeatCount = LayerAnimation::kForever;
    contentImageView_->layer().addAnimation(flip, kAnimationKey);
}

}  // namespace pelvar
