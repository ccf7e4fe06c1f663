#pragma once
// What the system and the outside apps do to the application:
// remote notifications, the push device token, becoming active or not, and
// the sharing app's answer. Each goes through the entry the real system
// uses (the application object, the system push registration, a call-back
// address opened by the sharing app).

#include "app/shell_command.h"
#include "app/shell_device.h"

namespace pelvar::shell {

Outcome receivePush(const platform::Value& payload, bool tapped);
Outcome receiveDeviceToken(const platform::Bytes& token);
// Prints whether the application took the address.
Outcome openUrl(const std::string& url, const std::optional<std::string>& sourceApplication);
Outcome resignActive();
Outcome becomeActive();
Outcome answerShare(ShareAnswer answer);

}  // namespace pelvar::shell
