#include "app/settle.h"

#include <cmath>

#include "platform/runloop/run_loop.h"
#include "platform/ui/animation.h"

namespace pelvar::shell {
namespace {

bool finiteAnimationsRunning() {
    for (const auto& animation : platform::Animator::shared().running()) {
        if (std::isfinite(animation.duration)) return true;
    }
    return false;
}

std::function<bool()>& repliesHeld() {
    static std::function<bool()> check;
    return check;
}

// Real seconds to wait for requests under way.
double requestPatience() {
    constexpr double kUsual = 30.0;
    constexpr double kWhileHeld = 0.5;
    auto& held = repliesHeld();
    return held && held() ? kWhileHeld : kUsual;
}

}  // namespace

void setRepliesHeldCheck(std::function<bool()> holding) { repliesHeld() = std::move(holding); }

void settleApplication() {
    auto& loop = platform::RunLoop::main();
    const double patience = requestPatience();
    // The end of one animation may start another (a transition after a transition).
    for (int round = 0; round < 16; ++round) {
        loop.settle(patience);
        if (!finiteAnimationsRunning()) return;
        platform::Animator::shared().finishAll();
    }
    loop.settle(patience);
}

}  // namespace pelvar::shell
