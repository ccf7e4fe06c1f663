// The push, message and busy-indicator steps of start-up and the push callbacks.

#include "core/app_delegate_services.h"

#include "core/global_info.h"
#include "core/ui_util.h"
#include "platform/sdk/device_token.h"

namespace pelvar {

// The push service's start arrives with push routing; until then the service
// is not started and nothing depends on it.
void startPushService(const platform::Value& launchOptions) { (void)launchOptions; }

// Registration for remote notifications arrives with push routing.
void registerForRemoteNotifications(const platform::Value& launchOptions) { (void)launchOptions; }

void applyBusyIndicatorStyle() { UIUtil::getInstance().initialHUDStyle(); }

// Push routing arrives with the message fetch; until then a push is ignored.
void routeRemoteNotification(const platform::Value& payload) { (void)payload; }

void storeDeviceToken(const platform::Bytes& token) {
    if (auto device = GlobalInfo::getInstance().deviceInfoModel()) device->driversToken = platform::hexOfBytes(token);
}

}  // namespace pelvar
