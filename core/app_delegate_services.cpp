// The push, message and busy-indicator steps of start-up and the push callbacks.

#include "core/app_delegate_services.h"

#include "core/push/notification_util.h"
#include "core/push/push_service_start.h"
#include "core/ui_util.h"

namespace pelvar {

// Each function here passes its argument unchanged to one call on a shared instance.
void startPushService(const platform::Value& launchOptions) { PushServiceStart::initPushService(launchOptions); }

void registerForRemoteNotifications(const platform::Value& launchOptions) {
    NotificationUtil::getInstance().registerRemotePushNotification(launchOptions);
}

void applyBusyIndicatorStyle() { UIUtil::getInstance().initialHUDStyle(); }

void routeRemoteNotification(const platform::Value& payload) {
    // The payload arrives already marked by routedPushPayload when the application was inactive.
    NotificationUtil::getInstance().handelRemoteNoticication(payload);
}

void storeDeviceToken(const platform::Bytes& token) {
    // Called from didRegisterForRemoteNotifications after the token has been registered with the
    // push service.
    NotificationUtil::getInstance().registerForRemoteNotificationsWithDeviceToken(token);
}

}  // namespace pelvar
