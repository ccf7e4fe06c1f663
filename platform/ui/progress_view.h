/*
 * Stores a bar's progress and two tints for whatever paints it; nothing here draws, and each
 * setter only stores its value.
 */
#pragma once
// A thin bar showing progress from 0 to 1.

#include "platform/ui/view.h"

namespace platform {

class ProgressView : public View {
public:
    explicit ProgressView(Rect frame = {}) : View(frame) {}
    float progress() const { return progress_; }
    // Clamped into range: 1.5 is stored as 1 and -0.2 as 0.
    void setProgress(float p) { progress_ = p < 0 ? 0.f : p > 1 ? 1.f : p; }
    Color progressTintColor() const { return progressTint_; }
    void setProgressTintColor(Color c) { progressTint_ = c; }
    Color trackTintColor() const { return trackTint_; }
    void setTrackTintColor(Color c) { trackTint_ = c; }

private:
    float progress_ = 0;
    Color progressTint_ = Color::systemBlue();
    Color trackTint_ = Color::white(0.85);
};

}  // namespace platform
