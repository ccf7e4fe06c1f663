#pragma once
// A view showing a picture, or a sequence of pictures played on the clock.

#include <memory>
#include <optional>
#include <vector>

#include "platform/runloop/timer.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace platform {

class ImageView : public View {
public:
    explicit ImageView(Rect frame = {});
    explicit ImageView(std::optional<Image> image);
    ~ImageView() override;

    const std::optional<Image>& image() const { return image_; }
    void setImage(std::optional<Image> image) { image_ = std::move(image); }
    const std::optional<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::optional<Image> image) { highlightedImage_ = std::move(image); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }

    // Frame animation: the pictures in turn, the whole sequence taking
    // animationDuration seconds (default 1/30 s a picture), repeated
    // animationRepeatCount times (0: without end).
    const std::vector<Image>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<Image> images) { animationImages_ = std::move(images); }
    double animationDuration() const;
    void setAnimationDuration(double d) { animationDuration_ = d; }
    int animationRepeatCount() const { return repeatCount_; }
    void setAnimationRepeatCount(int n) { repeatCount_ = n; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    // The picture on screen now: the animation's current frame while it runs.
    std::optional<Image> displayedImage() const;

    Size sizeThatFits(Size size) const override;

private:
    std::optional<Image> image_;
    std::optional<Image> highlightedImage_;
    bool highlighted_ = false;
    std::vector<Image> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
    double animationStart_ = 0;
    std::shared_ptr<Timer> stopTimer_;
};

}  // namespace platform
