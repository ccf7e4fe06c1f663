#pragma once
// The registration time of an invited friend as the list shows it, in the
// device's time zone: "今天 HH:mm", "昨天 HH:mm" or "前天 HH:mm" for the last
// three calendar days, "yyyy-MM-dd" for any other day (later ones included).

#include <string>

#include "platform/base/value.h"

namespace pelvar {

// `addtime` is a text of seconds since 1970; its whole seconds count.
std::string registrationTimeText(const std::string& addtime, platform::Date now);

}  // namespace pelvar
