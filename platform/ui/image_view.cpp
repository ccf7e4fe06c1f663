/*
 * A view that shows one picture, its highlighted picture, or animation frames chosen from the main
 * run loop's clock each time displayedImage is called. A timer on that loop only ends a counted
 * animation.
 */
#include "platform/ui/image_view.h"

#include <cmath>

#include "platform/runloop/run_loop.h"

namespace platform {

ImageView::ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::optional<Image> image) : View(image ? Rect{{0, 0}, image->size()} : Rect{}), image_(std::move(image)) {
    setUserInteractionEnabled(false);
}

ImageView::~ImageView() {
    if (stopTimer_) stopTimer_->invalidate();
}

double ImageView::animationDuration() const {
    if (animationDuration_ > 0) return animationDuration_;
    // With no duration set, 15 pictures last 15 / 30 = 0.5 s.
    return static_cast<double>(animationImages_.size()) / 30.0;
}

void ImageView::startAnimating() {
    if (animationImages_.empty()) return;
    animating_ = true;
    animationStart_ = RunLoop::main().now();
    if (stopTimer_) stopTimer_->invalidate();
    stopTimer_.reset();
    if (repeatCount_ > 0) {
        std::weak_ptr<View> weak = weak_from_this();
        // The stop fires after the whole run: 0.5 s × 3 repeats = 1.5 s. The weak pointer keeps
        // the pending timer from holding the view alive.
        stopTimer_ = RunLoop::main().postAfter(animationDuration() * repeatCount_, [weak] {
            if (auto v = std::static_pointer_cast<ImageView>(weak.lock())) v->animating_ = false;
        });
    }
}

void ImageView::stopAnimating() {
    animating_ = false;
    if (stopTimer_) stopTimer_->invalidate();
    stopTimer_.reset();
}

bool ImageView::isAnimating() const { return animating_; }

std::optional<Image> ImageView::displayedImage() const {
    if (animating_ && !animationImages_.empty()) {
        double d = animationDuration();
        double elapsed = RunLoop::main().now() - animationStart_;
        double cycle = d > 0 ? std::fmod(elapsed, d) / d : 0;
        // With 15 pictures over 0.5 s, 0.7 s elapsed gives fmod 0.2, cycle 0.4 and picture 6. The
        // min below keeps a value rounded up to the count inside the vector.
        auto index = static_cast<std::size_t>(cycle * static_cast<double>(animationImages_.size()));
        return animationImages_[std::min(index, animationImages_.size() - 1)];
    }
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

Size ImageView::sizeThatFits(Size size) const {
    (void)size;
    return image_ ? image_->size() : Size{};
}

}  // namespace platform
