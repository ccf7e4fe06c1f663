/*
 * Handles registration and the device token for push routing through a singleton that holds no
 * state. It picks the registration call by the leading number of the system version. It stores the
 * device token's hex text on the global device record.
 */
#include "core/push/notification_util.h"

#include "core/global_info.h"
#include "platform/base/instance_registry.h"
#include "platform/base/text.h"
#include "platform/foundation/device.h"
#include "platform/sdk/device_token.h"
#include "platform/sdk/remote_notifications.h"

namespace pelvar {

namespace {
constexpr platform::NotificationTypes kBadgeSoundAlert =
    platform::kNotificationTypeBadge | platform::kNotificationTypeSound | platform::kNotificationTypeAlert;
}  // namespace

NotificationUtil& NotificationUtil::getInstance() {
    // No state of its own: nothing to reset between tests.
    static NotificationUtil instance;
    return instance;
}

void NotificationUtil::registerRemotePushNotification(const platform::Value& launchOptions) {
    (void)launchOptions;
    auto& registration = platform::RemoteNotificationRegistration::shared();
    // Versions of 8.0 and later register the settings first and then register for remote
    // notifications. Earlier versions use the single call that takes the types.
    if (platform::leadingDouble(platform::Device::current().systemVersion()) >= 8.0) {
        registration.registerUserNotificationSettings({kBadgeSoundAlert, {}});
        registration.registerForRemoteNotifications();
    } else {
        registration.registerForRemoteNotificationTypes(kBadgeSoundAlert);
    }
}

void NotificationUtil::registerForRemoteNotificationsWithDeviceToken(const platform::Bytes& token) {
    // When no device record exists yet, the token is dropped, not kept for later.
    if (auto device = GlobalInfo::getInstance().deviceInfoModel()) device->driversToken = platform::hexOfBytes(token);
}

}  // namespace pelvar
