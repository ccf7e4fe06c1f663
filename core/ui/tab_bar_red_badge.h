#pragma once
// The red dot on a tab bar item: a plain 10-point view with the tag
// index + 888 placed directly on the tab bar, for a bar of four equal items.

#include <cstdint>

#include "platform/ui/geometry.h"

namespace platform {
class View;
}

namespace pelvar {

inline constexpr int kRedBadgeTagBase = 888;

// Removes the item's dot, then adds a new one.
void showBadgeOnItemIndex(platform::View& tabBar, std::int32_t index);
// Same as removeBadgeOnItemIndex.
void hideBadgeOnItemIndex(platform::View& tabBar, std::int32_t index);
// Removes every direct subview of the bar tagged index + 888.
void removeBadgeOnItemIndex(platform::View& tabBar, std::int32_t index);

// Where the dot of an item goes on a bar of that size.
platform::Rect redBadgeFrame(platform::Size barSize, std::int32_t index);

}  // namespace pelvar
