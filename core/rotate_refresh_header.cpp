/*
 * Adds a lazily made picture view to the state header. Pictures and frame durations are kept per
 * refresh state. An idle pull shows one picture chosen by the pull distance. Refreshing starts a
 * spin or a frame animation, and idle clears both.
 */
#include "core/rotate_refresh_header.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/layer.h"

namespace pelvar {

using platform::RefreshState;

std::shared_ptr<platform::ImageView> RotateRefreshHeader::gifView() {
    // The view is held weakly, so a view no longer alive is made and added again.
    if (auto view = gifView_.lock()) return view;
    auto view = std::make_shared<platform::ImageView>(platform::Rect{});
    view->setName("gifView");
    addSubview(view);
    gifView_ = view;
    return view;
}

const std::vector<platform::Image>& RotateRefreshHeader::imagesOf(RefreshState state) const {
    static const std::vector<platform::Image> none;
    auto it = stateImages_.find(state);
    return it == stateImages_.end() ? none : it->second;
}

void RotateRefreshHeader::setImages(const std::optional<std::vector<platform::Image>>& images, double duration,
                                    RefreshState state) {
    // A missing list changes nothing, while an empty one still replaces the state's pictures and
    // duration.
    if (!images) return;
    stateImages_[state] = *images;
    stateDurations_[state] = duration;
    if (images->empty()) return;
    // Only the first picture's height counts, and the header can only grow.
    const double height = images->front().size().height;
    if (height > frame().height()) {
        setFrame({frame().x(), frame().y(), frame().width(), height});
    }
}

void RotateRefreshHeader::setImages(const std::optional<std::vector<platform::Image>>& images, RefreshState state) {
    // For example, 5 pictures give 0.5 s per cycle.
    setImages(images, images ? static_cast<double>(images->size()) * kImageDuration : 0, state);
}

void RotateRefreshHeader::setPullingPercent(double percent) {
    RefreshStateHeader::setPullingPercent(percent);
    const auto& images = imagesOf(RefreshState::Idle);
    if (state() != RefreshState::Idle || images.empty()) return;
    auto view = gifView();
    view->stopAnimating();
    // The index is the pulled fraction of the list, clamped to the last picture. With 10 pictures,
    // 0.35 gives 3, and 1.2 gives 12, clamped to 9. A negative percent gives 0.
    const double scaled = std::floor(static_cast<double>(images.size()) * std::max(0.0, percent));
    const std::size_t index = std::min(images.size() - 1, static_cast<std::size_t>(scaled));
    view->setImage(images[index]);
}

void RotateRefreshHeader::placeSubviews() {
    RefreshStateHeader::placeSubviews();
    auto view = gifView();
    view->setFrame(bounds());
    view->setContentMode(platform::ContentMode::Center);
    // With both labels hidden, the picture stays centred over the header. Otherwise it is lifted
    // to y −10, and the state text moves to y 40 and loses 40 points of height.
    if (stateLabel().isHidden() && lastUpdatedTimeLabel().isHidden()) return;
    const platform::Rect image = view->frame();
    view->setFrame({image.x(), -10, image.width(), image.height()});
    const platform::Rect text = stateLabel().frame();
    stateLabel().setFrame({text.x(), 40, text.width(), text.height() - 40});
}

void RotateRefreshHeader::stateChanged(RefreshState old) {
    RefreshStateHeader::stateChanged(old);
    const RefreshState state = this->state();
    const auto& images = imagesOf(state);
    if ((state == RefreshState::Pulling || state == RefreshState::Refreshing) && !images.empty()) {
        auto view = gifView();
        view->stopAnimating();
        // Pulling only stops a running animation and leaves the shown picture as it is.
        if (state != RefreshState::Refreshing) return;
        // A single picture spins cumulatively, three turns per 4 s, without end. Several pictures
        // play as frames.
        if (images.size() == 1) {
            view->setImage(images.front());
            auto rotation = platform::LayerAnimation::basic("transform.rotation.y");
            rotation.toValue = kTurns;
            rotation.duration = kTurnDuration;
            rotation.cumulative = true;
            rotation.repeatCount = platform::LayerAnimation::kForever;
            view->layer().addAnimation(rotation, kRotationAnimationKey);
            view->startAnimating();
        } else {
            view->setAnimationImages(images);
            view->setAnimationDuration(stateDurations_[state]);
            view->startAnimating();
        }
    } else if (state == RefreshState::Idle) {
        // Idle clears both the spin and the frames, whether or not idle pictures were set.
        auto view = gifView();
        view->layer().removeAnimation(kRotationAnimationKey);
        view->stopAnimating();
    }
}

}  // namespace pelvar
