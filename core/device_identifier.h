#pragma once
// The device identifier every request carries: "v8" and 30 lower-case
// hexadecimal digits, derived once from the device's vendor identifier and
// kept in the keychain under "uuid_for_vendor", so it stays the same for the
// installation.

#include <optional>
#include <string>

#include "platform/foundation/device.h"

namespace pelvar {

inline constexpr const char* kDeviceIdentifierKey = "uuid_for_vendor";

// The identifier, made and stored on first use; nothing when neither the
// keychain nor the device gives a value.
std::optional<std::string> uniqueGlobalDeviceIdentifier(const platform::Device& device = platform::Device::current());

}  // namespace pelvar
