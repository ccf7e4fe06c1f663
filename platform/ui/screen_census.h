#pragma once
// How many screens exist in the process now: made and not yet destroyed (the
// screen base class counts them). A screen that was closed but stays alive
// shows here.

#include <cstddef>

namespace platform {

std::size_t liveScreenCount();

}  // namespace platform
