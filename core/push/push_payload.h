#pragma once
// Reading a remote notification's payload: the message type it announces and
// whether the user opened the application from it.

#include <cstdint>
#include <optional>

#include "platform/base/value.h"

namespace pelvar {

// New messages wait: 1, 2 (customer service) or 3 (notification).
inline constexpr std::int64_t kPushTypeMessages = 1;
inline constexpr std::int64_t kPushTypeService = 2;
inline constexpr std::int64_t kPushTypeNotification = 3;

// The top-level "type": a number's (or true/false's) integer value, a text's leading integer;
// nothing for a missing "type", another kind of value or a payload that is no
// dictionary.
std::optional<std::int64_t> pushMessageType(const platform::Value& payload);

// True when "isPush" is the text "YES": the push reached the application
// while it was inactive, so the user opened the application from it.
bool pushWasTapped(const platform::Value& payload);

}  // namespace pelvar
