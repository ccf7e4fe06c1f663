#pragma once
// The services' areas of the log (beside the platform's, in
// platform/base/log_areas.h).

#include "platform/base/log.h"

namespace services::log_areas {

// Requests as the services take them, and their own failures.
inline constexpr platform::log::Area services{"services"};

}  // namespace services::log_areas
