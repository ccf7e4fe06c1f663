#pragma once
// Letting the application settle after a command, as a person waits a moment
// before looking: posted tasks run, requests under way finish (or time out),
// due timers fire, and animations are brought to their end. The clock does
// not move.

#include <functional>

namespace pelvar::shell {

void settleApplication();

// While `holding` answers true (the built-in services hold a reply back),
// settling waits only briefly for requests: a held one would never finish.
void setRepliesHeldCheck(std::function<bool()> holding);

}  // namespace pelvar::shell
