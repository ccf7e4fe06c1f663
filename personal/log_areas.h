#pragma once
// The personal screens' areas of the log (beside the core's, in
// core/log_areas.h).

#include "core/log_areas.h"

namespace pelvar::log_areas {

inline constexpr platform::log::Area invite{"invite"};

}  // namespace pelvar::log_areas
