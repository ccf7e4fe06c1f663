#pragma once
// The thin progress bar of the web pages: one bar at a time, growing by 0.01
// every 0.03 s up to just above 0.9, and removed when the page is done.

#include <memory>

#include "platform/ui/geometry.h"

namespace platform {
class ProgressView;
class Timer;
class View;
}  // namespace platform

namespace pelvar {

class ProgressViewManager {
public:
    static constexpr int kProgressViewTag = 101;
    static constexpr double kTickInterval = 0.03;
    static constexpr float kStep = 0.01f;
    static constexpr double kGrowthLimit = 0.9;

    // The single instance, made on first use and kept for the process.
    static ProgressViewManager& getInstance();

    // Adds a new bar with `frame` to `view` and starts growing it; a timer
    // still running for an earlier bar stops.
    void initCustomProgressView(const std::shared_ptr<platform::View>& view, platform::Rect frame);
    // Removes every bar directly in `view` and stops the timer.
    void destrollerProgressView(const std::shared_ptr<platform::View>& view);
    // One tick of the timer.
    void timeChangedForProgressView();

    // The bar made last.
    std::shared_ptr<platform::ProgressView> progressView;
    // The running timer, if any.
    std::shared_ptr<platform::Timer> timer() const { return timer_; }

private:
    ProgressViewManager() = default;
    void stopTimer();

    std::shared_ptr<platform::Timer> timer_;
};

}  // namespace pelvar
