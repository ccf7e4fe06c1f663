/*
 * Runs one process-wide indicator box with three modes: hidden, busy and error. show() and
 * showWithClearMask() go through showBusy(), and showError() sets up the image and label and a
 * self-hide timer. Both end in present(), which lays the box out without animation on the key
 * window. generation_ goes up on every show, dismiss and reset. Delayed callbacks capture its
 * value and do nothing if it has changed, so a timer or fade from an earlier showing cannot hide a
 * later one.
 */
#include "platform/kit/busy_indicator.h"

#include <algorithm>

#include "platform/base/instance_registry.h"
#include "platform/base/text.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/animation.h"
#include "platform/ui/application.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/window.h"

namespace platform {
namespace {
constexpr double kBusyRadius = 24;
constexpr double kBusyRadiusWithText = 18;
constexpr double kStrokeThickness = 2;
constexpr double kMinimumBoxSide = 100;
constexpr double kTextWidth = 200;
}  // namespace

BusyIndicator& BusyIndicator::shared() {
    // Created on first use and never freed. It registers a reset of the shared instance with the
    // instance registry.
    static BusyIndicator* instance = [] {
        auto* b = new BusyIndicator();
        InstanceRegistry::add([] { BusyIndicator::shared().reset(); });
        return b;
    }();
    return *instance;
}

BusyIndicator::BusyIndicator() { reset(); }

// Takes the old box and mask off screen and bumps the generation so pending callbacks lapse. It
// then restores the default colours and drops the error image and factory, and builds new views.
// The constructor relies on it to create the views.
void BusyIndicator::reset() {
    if (hideTimer_) hideTimer_->invalidate();
    hideTimer_.reset();
    if (box_) box_->removeFromSuperview();
    if (mask_) mask_->removeFromSuperview();
    mode_ = Mode::Hidden;
    masked_ = false;
    text_.clear();
    hidesAt_ = 0;
    ++generation_;
    background_ = Color::white(1.0, 0.9);
    foreground_ = Color::black();
    errorImage_.reset();
    factory_ = nullptr;
    busyView_.reset();
    box_ = std::make_shared<View>(Rect{0, 0, kMinimumBoxSide, kMinimumBoxSide});
    box_->setName("busyIndicator");
    box_->setUserInteractionEnabled(false);
    box_->layer().setCornerRadius(14);
    box_->setBackgroundColor(background_);
    mask_ = std::make_shared<View>();
    mask_->setName("busyIndicatorMask");
    label_ = std::make_shared<Label>();
    label_->setNumberOfLines(0);
    label_->setFont(Font::system(16));
    label_->setTextAlignment(TextAlignment::Center);
    label_->setTextColor(foreground_);
    errorImageView_ = std::make_shared<ImageView>();
}

void BusyIndicator::setBackgroundColor(Color c) {
    background_ = c;
    box_->setBackgroundColor(c);
}

void BusyIndicator::setForegroundColor(Color c) {
    foreground_ = c;
    label_->setTextColor(c);
    errorImageView_->setTintColor(c);
}

double BusyIndicator::errorDuration(const std::string& text) {
    // The length is counted in UTF-16 units. For example, 10 units give 0.5 + 0.6 = 1.1 s and 75
    // units reach the 5 s cap; anything longer stays at 5 s.
    return std::min(0.5 + 0.06 * static_cast<double>(utf16Length(text)), 5.0);
}

void BusyIndicator::show() { showBusy(false); }
void BusyIndicator::showWithClearMask() { showBusy(true); }

void BusyIndicator::showBusy(bool masked) {
    // Bumping the generation makes any error hide timer or dismiss fade still pending ignore this
    // showing.
    ++generation_;
    if (hideTimer_) hideTimer_->invalidate();
    if (!busyView_) {
        // The radius depends on whether a status text is shown at this moment.
        bool hasText = isShown() && !text_.empty();
        Rect frame{0, 0, 2 * kBusyRadius, 2 * kBusyRadius};
        busyView_ = factory_ ? factory_(frame) : std::make_shared<BusyView>(frame);
        // A factory that returns null falls back to the plain ring.
        if (!busyView_) busyView_ = std::make_shared<BusyView>(frame);
        busyView_->setStrokeThickness(kStrokeThickness);
        busyView_->setStrokeColor(foreground_);
        busyView_->setRadius(hasText ? kBusyRadiusWithText : kBusyRadius);
        busyView_->sizeToFit();
    }
    mode_ = Mode::Busy;
    masked_ = masked;
    text_.clear();
    errorImageView_->removeFromSuperview();
    label_->removeFromSuperview();
    // Added again each time: the busy view starts its motion afresh.
    busyView_->removeFromSuperview();
    box_->addSubview(busyView_);
    present();
}

void BusyIndicator::showError(const std::string& text) {
    ++generation_;
    if (hideTimer_) hideTimer_->invalidate();
    mode_ = Mode::Error;
    // The error style never masks, so touches pass through while it shows.
    masked_ = false;
    text_ = text;
    if (busyView_) busyView_->removeFromSuperview();
    errorImageView_->setImage(errorImage_);
    errorImageView_->setTintColor(foreground_);
    label_->setText(text);
    box_->addSubview(errorImageView_);
    box_->addSubview(label_);
    double duration = errorDuration(text);
    hidesAt_ = RunLoop::main().now() + duration;
    // The timer checks the generation captured here, so a show or dismiss after this call stops it
    // from hiding anything.
    unsigned long long generation = generation_;
    hideTimer_ = RunLoop::main().postAfter(duration, [generation] {
        auto& hud = BusyIndicator::shared();
        if (hud.generation_ == generation) hud.dismiss();
    });
    present();
}

void BusyIndicator::layoutBox() {
    Animator::performWithoutAnimation([&] {
        double width = kMinimumBoxSide, height = kMinimumBoxSide;
        // The busy view is centred with at least 20 points around it. A 70-point view gives a
        // 110-point box, and views up to 60 points keep the 100-point minimum.
        if (mode_ == Mode::Busy && busyView_) {
            Size s = busyView_->frame().size;
            width = std::max(width, s.width + 40);
            height = std::max(height, s.height + 40);
            busyView_->setFrame({(width - s.width) / 2, (height - s.height) / 2, s.width, s.height});
        } else if (mode_ == Mode::Error) {
            // The image sits 16 points from the top, and the label 12 points below it. Height adds
            // 16 + 12 + 16 = 44 to the image and text. A 28×28 default image with 150×40 text
            // gives a box of max(100, 150 + 24) = 174 by max(100, 28 + 40 + 44) = 112.
            Size imageSize = errorImage_ ? errorImage_->size() : Size{28, 28};
            Size textSize = measureText(text_, label_->font(), {kTextWidth, 0});
            width = std::max(width, std::max(imageSize.width, textSize.width) + 24);
            height = std::max(height, imageSize.height + textSize.height + 44);
            errorImageView_->setFrame({(width - imageSize.width) / 2, 16, imageSize.width, imageSize.height});
            label_->setFrame({(width - textSize.width) / 2, 16 + imageSize.height + 12, textSize.width, textSize.height});
        }
        box_->setFrame({0, 0, width, height});
        auto window = Application::shared().keyWindow();
        // With no key window the area is an empty rect, so the box is centred on the origin.
        Rect area = window ? window->bounds() : Rect{};
        box_->setCenter(area.center());
        mask_->setFrame(area);
        // Setting alpha back to 1 undoes a dismiss fade that may still be running on this box.
        box_->setAlpha(1);
    });
}

// Layout happens even without a window, so the box's frame is current for readers. Attaching to
// the window needs one.
void BusyIndicator::present() {
    layoutBox();
    auto window = Application::shared().keyWindow();
    if (!window) return;
    if (masked_) {
        // The mask is added before the box, so the box added next lies over it.
        window->addSubview(mask_);
    } else {
        mask_->removeFromSuperview();
    }
    window->addSubview(box_);
}

void BusyIndicator::dismiss() {
    if (mode_ == Mode::Hidden) return;
    ++generation_;
    if (hideTimer_) hideTimer_->invalidate();
    hideTimer_.reset();
    mode_ = Mode::Hidden;
    masked_ = false;
    mask_->removeFromSuperview();
    if (busyView_) busyView_->removeFromSuperview();
    busyView_.reset();
    // The fade captures the current generation and box. The box is removed only if no show has
    // happened since and no reset has replaced box_.
    unsigned long long generation = generation_;
    std::shared_ptr<View> box = box_;
    Animator::shared().animate(
        kFadeDuration, [&] { box->setAlpha(0); },
        [generation, box](bool) {
            auto& hud = BusyIndicator::shared();
            if (hud.generation_ == generation && hud.box_ == box) box->removeFromSuperview();
        });
}

}  // namespace platform
