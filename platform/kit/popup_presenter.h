#pragma once
// Presents one view at a time centred on the key window over a dimmed
// background, bouncing in with a spring; a tap on the background closes it
// (unless switched off), and it may close itself after a time.

#include <functional>
#include <memory>
#include <optional>

#include "platform/runloop/timer.h"
#include "platform/ui/view.h"

namespace platform {

struct PopupOptions {
    bool dismissOnBackgroundTap = true;
    Color dimColor = Color::black().withAlpha(0.5);
    double showDuration = 0.5;
    double springDamping = 0.6;
    double hideDuration = 0.2;
    // Closes itself this long after it appeared.
    std::optional<double> dismissAfter;
};

class PopupPresenter {
public:
    static PopupPresenter& shared();

    // Shows `content` (replacing a popup already showing); `onDismiss` runs when it closes.
    void present(const std::shared_ptr<View>& content, PopupOptions options = {}, std::function<void()> onDismiss = {});
    void dismiss(bool animated = true);
    bool isShowing() const { return static_cast<bool>(content_); }
    std::shared_ptr<View> content() const { return content_; }
    std::shared_ptr<View> backgroundView() const { return content_ ? background_ : nullptr; }
    // When a popup that closes itself will close.
    std::optional<double> dismissesAt() const { return content_ ? dismissesAt_ : std::nullopt; }

    void reset();

private:
    PopupPresenter() = default;
    std::shared_ptr<View> content_;
    std::shared_ptr<View> background_;
    std::function<void()> onDismiss_;
    PopupOptions options_;
    std::shared_ptr<Timer> timer_;
    std::optional<double> dismissesAt_;
};

}  // namespace platform
