/*
 * Keeps the web pages' progress bar as a singleton holding the latest bar and one repeating
 * main-run-loop timer. initCustomProgressView adds a bar tagged 101 and starts the timer. Each
 * tick grows progressView. destrollerProgressView removes the tagged bars and stops the timer. A
 * cleanup registered with InstanceRegistry stops the timer and drops the bar.
 */
#include "core/web/progress_view_manager.h"

#include <vector>

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/color.h"
#include "platform/ui/progress_view.h"
#include "platform/ui/view.h"

namespace pelvar {

ProgressViewManager& ProgressViewManager::getInstance() {
    static ProgressViewManager instance;
    // The static initializer makes the registration run only on the first getInstance call.
    static const bool registered = [] {
        platform::InstanceRegistry::add([] {
            instance.stopTimer();
            instance.progressView.reset();
        });
        return true;
    }();
    (void)registered;
    return instance;
}

void ProgressViewManager::initCustomProgressView(const std::shared_ptr<platform::View>& view, platform::Rect frame) {
    auto bar = std::make_shared<platform::ProgressView>(frame);
    bar->setProgress(0);
    bar->setProgressTintColor(platform::Color::rgb(198, 15, 46));
    bar->setTag(kProgressViewTag);
    bar->setName("progressView");
    if (view) view->addSubview(bar);
    progressView = bar;
    // The earlier timer stops, but a bar from an earlier start stays in its view until
    // destrollerProgressView removes it.
    stopTimer();
    // The callback reaches the manager through getInstance rather than a captured pointer.
    timer_ = platform::RunLoop::main().scheduleTimer(kTickInterval, true,
                                                     [](platform::Timer&) { getInstance().timeChangedForProgressView(); });
}

void ProgressViewManager::destrollerProgressView(const std::shared_ptr<platform::View>& view) {
    if (view) {
        std::vector<std::shared_ptr<platform::View>> bars;
        // Tagged bars are collected first and removed afterwards, so subviews is not changed while
        // it is being walked.
        for (const auto& subview : view->subviews()) {
            if (subview->tag() == kProgressViewTag) bars.push_back(subview);
        }
        for (const auto& bar : bars) bar->removeFromSuperview();
    }
    stopTimer();
}

void ProgressViewManager::timeChangedForProgressView() {
    if (!progressView) return;
    const float progress = progressView->progress();
    // Growing from 0, the bar reaches about 0.91 after roughly 91 ticks (about 2.7 s) and then
    // stops growing.
    if (static_cast<double>(progress) <= kGrowthLimit) progressView->setProgress(progress + kStep);
}

void ProgressViewManager::stopTimer() {
    // The timer is invalidated before the pointer is dropped so the run loop stops firing it.
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace pelvar
