#pragma once
// The device and the stand-in services on one virtual clock, in the
// operator's time zone (Shanghai), for tests whose records carry dates
// (sign-ins, incomes, registrations, invitations).

#include <gtest/gtest.h>

#include "platform/base/calendar.h"
#include "platform/runloop/run_loop.h"
#include "tests/support/app_device.h"
#include "tests/support/stand_in_services.h"

namespace pelvar::test_support {

// Both clocks at `secondsSince1970` and the demo data seeded anew there, so
// its dates are relative to the test's start.
inline void startClocksAt(StandInServices& services, double secondsSince1970) {
    ASSERT_TRUE(platform::Calendar::setTimeZone("Asia/Shanghai"));
    AppDevice::setNow(secondsSince1970);
    services.seedAt(secondsSince1970);
}

// Both clocks at one moment (the device's run loop starts again there).
inline void setClocks(StandInServices& services, double secondsSince1970) {
    if (services.running()) services.control().setClock(secondsSince1970);
    AppDevice::setNow(secondsSince1970);
}

// Time passes for the device and the services (while they run) alike.
inline void advanceClocks(StandInServices& services, double seconds) {
    if (services.running()) services.control().advanceClock(seconds);
    platform::RunLoop::main().advance(seconds);
}

}  // namespace pelvar::test_support
