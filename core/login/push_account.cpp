/*
 * Derives the push service's name for this device.
 */
#include "core/login/push_account.h"

namespace pelvar {

std::string pushAccountName(const std::string& accountId, const std::string& deviceIdentifier) {
    // An empty id gives the device identifier; an id "42" gives "alias/uid42".
    if (accountId.empty()) return deviceIdentifier;
    return "alias/uid" + accountId;
}

}  // namespace pelvar
