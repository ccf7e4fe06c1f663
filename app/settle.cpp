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

}  // namespace

void settleApplication() {
    auto& loop = platform::RunLoop::main();
    // The end of one animation may start another (a transition after a transition).
    for (int round = 0; round < 16; ++round) {
        loop.settle();
        if (!finiteAnimationsRunning()) return;
        platform::Animator::shared().finishAll();
    }
    loop.settle();
}

}  // namespace pelvar::shell
