#include "core/password_reset/foget_password_info.h"

#include <algorithm>
#include <cmath>

#include "platform/base/value.h"
#include "platform/foundation/user_defaults.h"

namespace pelvar {

// GCC 12 at -O3 under ThreadSanitizer takes the local record's optional
// phone as possibly uninitialized where the record ends
// (-Wmaybe-uninitialized): it is constructed empty.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
std::optional<FogetPasswordInfo> readFogetPasswordInfo() {
    const platform::Value stored = platform::UserDefaults::standard().objectForKey(kFogetPasswordInfoKey);
    if (!stored.isDictionary()) return std::nullopt;
    FogetPasswordInfo info;
    if (auto date = stored[kFogetPasswordDateKey].date()) info.date = date->secondsSince1970;
    if (const auto* phone = stored[kFogetPasswordPhoneKey].text()) info.phone = *phone;
    return info;
}
#pragma GCC diagnostic pop

void writeFogetPasswordInfo(double date, const std::string& phone) {
    platform::Dictionary record{{kFogetPasswordDateKey, platform::Date{date}}, {kFogetPasswordPhoneKey, phone}};
    platform::UserDefaults::standard().setObject(std::move(record), kFogetPasswordInfoKey);
}

std::optional<int> fogetPasswordSecondsLeft(double elapsed) {
    if (!std::isfinite(elapsed)) return std::nullopt;
    elapsed = std::max(elapsed, 0.0);
    if (elapsed >= kFogetPasswordWait) return std::nullopt;
    // The last half second before the end still reads 1, not 0.
    return std::max(1, static_cast<int>(kFogetPasswordWait - elapsed));
}

}  // namespace pelvar
