/*
 * Shows at most one popup on the key window. `present` replaces any popup and builds a dimmed
 * full-window background that closes on tap. It sets the content centred at a tenth of its size,
 * springs it to full size, and may start a self-closing timer. `dismiss` clears the state first,
 * fades and removes both views, then runs the callback, while `reset` tears everything down
 * without calling it.
 */
#include "platform/kit/popup_presenter.h"

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/animation.h"
#include "platform/ui/application.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/window.h"

namespace platform {

PopupPresenter& PopupPresenter::shared() {
    static PopupPresenter* instance = [] {
        auto* p = new PopupPresenter();
        // The reset goes through `shared()`, which returns this same instance.
        InstanceRegistry::add([] { PopupPresenter::shared().reset(); });
        return p;
    }();
    return *instance;
}

void PopupPresenter::reset() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (background_) background_->removeFromSuperview();
    if (content_) content_->removeFromSuperview();
    content_.reset();
    background_.reset();
    onDismiss_ = nullptr;
    dismissesAt_.reset();
}

void PopupPresenter::present(const std::shared_ptr<View>& content, PopupOptions options, std::function<void()> onDismiss) {
    if (!content) return;
    // The old popup is removed without animation, and its `onDismiss` runs before the new popup's
    // state is set.
    if (content_) dismiss(false);
    auto window = Application::shared().keyWindow();
    options_ = options;
    content_ = content;
    onDismiss_ = std::move(onDismiss);
    // With no key window, the background gets an empty frame and neither view is added anywhere,
    // yet the popup still counts as showing.
    background_ = std::make_shared<View>(window ? window->bounds() : Rect{});
    background_->setName("popupBackground");
    background_->setBackgroundColor(options.dimColor);
    auto tap = std::make_shared<TapGestureRecognizer>();
    // `options_` is read when the tap happens, so the popup showing at that moment decides.
    tap->addAction("dismissPopup", [](GestureRecognizer&) {
        auto& p = PopupPresenter::shared();
        if (p.options_.dismissOnBackgroundTap) p.dismiss(true);
    });
    background_->addGestureRecognizer(tap);
    if (window) {
        window->addSubview(background_);
        Rect area = window->bounds();
        // The start state is set outside any animation, so the animations below begin from scale
        // 0.1 and alpha 0.
        Animator::performWithoutAnimation([&] {
            content->setCenter(area.center());
            content->setTransform(Transform::scale(0.1, 0.1));
            background_->setAlpha(0);
        });
        window->addSubview(content);
    }
    View::animate(0.15, [&] { background_->setAlpha(1); });
    View::animateWithSpring(options.showDuration, 0, options.springDamping, 0,
                            [&] { content->setTransform(Transform::identity()); });
    if (options.dismissAfter) {
        dismissesAt_ = RunLoop::main().now() + *options.dismissAfter;
        std::weak_ptr<View> weak = content;
        timer_ = RunLoop::main().postAfter(*options.dismissAfter, [weak] {
            auto& p = PopupPresenter::shared();
            // A timer left from a replaced popup finds a different `content_` and does nothing.
            if (p.content_ && p.content_ == weak.lock()) p.dismiss(true);
        });
    }
}

void PopupPresenter::dismiss(bool animated) {
    if (!content_) return;
    if (timer_) timer_->invalidate();
    timer_.reset();
    // The state is emptied before animating, so `isShowing` is false at once and a popup presented
    // from `onDismiss` starts clean. The removal lambda holds its own copies of both views.
    auto content = std::move(content_);
    auto background = background_;
    auto onDismiss = std::move(onDismiss_);
    content_.reset();
    dismissesAt_.reset();
    auto remove = [content, background](bool) {
        content->removeFromSuperview();
        if (background) background->removeFromSuperview();
    };
    if (animated) {
        View::animate(options_.hideDuration, [&] {
            content->setAlpha(0);
            if (background) background->setAlpha(0);
        }, remove);
    } else {
        remove(true);
    }
    // Runs right away, before an animated fade has finished.
    if (onDismiss) onDismiss();
}

}  // namespace platform
