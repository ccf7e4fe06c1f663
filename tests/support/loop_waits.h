#pragma once
// Waiting for the stand-in services to see a request while the main loop
// runs: the application sends its requests from the loop, so a test that
// waits for one to arrive keeps the loop running meanwhile.

#include <cstddef>
#include <string>

#include "platform/runloop/run_loop.h"
#include "services/control.h"

namespace pelvar::test_support {

// Until `count` replies on `path` are held by the services.
inline bool runUntilHeld(const services::Control& control, const std::string& path, int count = 1) {
    return platform::RunLoop::main().settleUntil([&] { return control.heldCount(path) >= count; }, 10);
}

// Until the services have logged `count` requests on `path`.
inline bool runUntilRequests(const services::Control& control, const std::string& path, std::size_t count) {
    return platform::RunLoop::main().settleUntil([&] { return control.requests(path).size() >= count; }, 10);
}

// Until no more than `held` pieces of work (the held replies) stay under
// way, the posted tasks run: settling without waiting for a held reply.
inline bool settleBesideHeld(int held = 1) {
    auto& loop = platform::RunLoop::main();
    const bool done = loop.settleUntil([&] { return loop.externalWork() <= held; }, 10);
    loop.runUntilIdle();
    return done;
}

}  // namespace pelvar::test_support
