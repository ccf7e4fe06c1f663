#pragma once
// The core's areas of the log, every one of them (the platform's are in
// platform/base/log_areas.h, the personal screens' in personal/log_areas.h).

#include "platform/base/log_areas.h"

namespace pelvar::log_areas {

// Requests and their replies, one area from the transfer library up.
using platform::log_areas::network;
inline constexpr platform::log::Area login{"login"};
inline constexpr platform::log::Area globalInfo{"global info"};
inline constexpr platform::log::Area messageStore{"message store"};
inline constexpr platform::log::Area share{"share"};
inline constexpr platform::log::Area choices{"choices"};
inline constexpr platform::log::Area userAgent{"user agent"};
inline constexpr platform::log::Area push{"push"};

}  // namespace pelvar::log_areas
