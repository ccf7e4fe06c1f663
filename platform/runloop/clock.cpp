/*
 * now reads the wall clock, which a date change can move. elapsed reads the steady clock, whose
 * epoch is unspecified, so only its differences matter.
 */
#include "platform/runloop/clock.h"

#include <chrono>

namespace platform {

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double SystemClock::elapsed() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
