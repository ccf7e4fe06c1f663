#pragma once
// The busy indicator: one box centred on the key window for the whole
// process. Busy shows the busy view; with the clear mask a transparent
// full-screen view under the box takes every touch. The error style shows
// the error image and a text and hides itself after 0.5 s plus 0.06 s per
// character, at most 5 s; touches pass while it shows. Dismissing fades the
// box away and drops the busy view, so the next showing makes a new one.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/kit/busy_view.h"
#include "platform/runloop/timer.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace platform {

class BusyIndicator {
public:
    using BusyViewFactory = std::function<std::shared_ptr<BusyView>(Rect frame)>;

    static BusyIndicator& shared();

    void show();
    void showWithClearMask();
    void dismiss();
    void showError(const std::string& text);

    bool isShown() const { return mode_ != Mode::Hidden; }
    bool takesTouches() const { return isShown() && masked_; }
    bool isError() const { return mode_ == Mode::Error; }
    // The status text shown ("" while busy or hidden).
    std::string text() const { return isShown() ? text_ : std::string(); }
    // When the error style hides itself.
    std::optional<double> hidesAt() const { return isError() ? std::optional<double>(hidesAt_) : std::nullopt; }
    // How long the error style shows `text`.
    static double errorDuration(const std::string& text);

    // Style.
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c);
    Color foregroundColor() const { return foreground_; }
    void setForegroundColor(Color c);
    const std::optional<Image>& errorImage() const { return errorImage_; }
    void setErrorImage(std::optional<Image> image) { errorImage_ = std::move(image); }
    // Makes the busy view; the default is a plain ring.
    void setBusyViewFactory(BusyViewFactory factory) { factory_ = std::move(factory); }

    // What is on screen: the box, the busy view in use, the mask.
    std::shared_ptr<View> boxView() const { return box_; }
    std::shared_ptr<BusyView> busyView() const { return busyView_; }
    std::shared_ptr<View> maskView() const { return masked_ && isShown() ? mask_ : nullptr; }
    std::shared_ptr<Label> statusLabel() const { return label_; }
    std::shared_ptr<ImageView> errorImageView() const { return errorImageView_; }

    void reset();

    static constexpr double kFadeDuration = 0.15;

private:
    enum class Mode { Hidden, Busy, Error };
    BusyIndicator();
    void showBusy(bool masked);
    void present();
    void layoutBox();

    Mode mode_ = Mode::Hidden;
    bool masked_ = false;
    std::string text_;
    double hidesAt_ = 0;
    unsigned long long generation_ = 0;
    std::shared_ptr<Timer> hideTimer_;
    Color background_ = Color::white(1.0, 0.9);
    Color foreground_ = Color::black();
    std::optional<Image> errorImage_;
    BusyViewFactory factory_;
    std::shared_ptr<View> box_;
    std::shared_ptr<View> mask_;
    std::shared_ptr<BusyView> busyView_;
    std::shared_ptr<ImageView> errorImageView_;
    std::shared_ptr<Label> label_;
};

}  // namespace platform
