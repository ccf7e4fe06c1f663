#pragma once
// The name under which the push service addresses this device.

#include <string>

namespace pelvar {

// "alias/uid" followed by the logged-in account's id; the device identifier
// when no account id is known.
std::string pushAccountName(const std::string& accountId, const std::string& deviceIdentifier);

}  // namespace pelvar
