#pragma once
// Letting the application settle after a command, as a person waits a moment
// before looking: posted tasks run, requests under way finish (or time out),
// due timers fire, and animations are brought to their end. The clock does
// not move. A reply the built-in services hold back is not waited for (see
// RunLoop::setUnawaitedWork).

namespace pelvar::shell {

void settleApplication();

}  // namespace pelvar::shell
