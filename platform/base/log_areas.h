#pragma once
// The platform's areas of the log, every one of them; the layers above list
// theirs in a header of their own (core/log_areas.h, personal/log_areas.h,
// services/log_areas.h).

#include "platform/base/log.h"

namespace platform::log_areas {

// The log's own complaints (a PELVAR_LOG that names no level).
inline constexpr log::Area logging{"log"};
// Requests over HTTP, from the transfer library to the application's replies.
inline constexpr log::Area network{"network"};
inline constexpr log::Area ui{"ui"};
inline constexpr log::Area webView{"web view"};
inline constexpr log::Area photoAlbum{"photo album"};
inline constexpr log::Area imageCache{"image cache"};
inline constexpr log::Area keychain{"keychain"};
inline constexpr log::Area userDefaults{"user defaults"};
inline constexpr log::Area archive{"archive"};
inline constexpr log::Area sandbox{"sandbox"};
// Stored files on the disk (a folder whose new entries could not be flushed).
inline constexpr log::Area files{"files"};
// Failed statements that their caller reports itself, as debug lines.
inline constexpr log::Area sqlite{"sqlite"};
inline constexpr log::Area weibo{"weibo"};

}  // namespace platform::log_areas
