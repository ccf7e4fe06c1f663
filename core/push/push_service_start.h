#pragma once
// Start of the push-service library at launch: the application's access
// identifier and key from the settings, the re-registration hook (which
// registers for remote notifications unless the library says the device is
// unregistered), the icon badge cleared and the launch options reported.
// These are the start-up services' push steps; SystemUtil hands them here.

#include "platform/base/value.h"

namespace pelvar {

class PushServiceStart {
public:
    static void initPushService(const platform::Value& launchOptions);
    // The re-registration hook, the icon badge and the launch report.
    static void registerPushService(const platform::Value& launchOptions);
    // Registration for badge, sound and alert on systems before 8.0.
    static void registerPush();
    // The same with user-notification settings holding the category
    // "INVITE_CATEGORY", for 8.0 and later.
    static void registerPushForIOS8();
};

}  // namespace pelvar
