#pragma once
// The start-up steps and callbacks the application delegate hands to the
// outside libraries and to the push and message services, one operation each.

#include "platform/base/value.h"

namespace pelvar {

// The Weibo library's debug mode: on only in builds made for debugging, as it
// writes its requests to the console.
void setWeiboDebugMode();
// Registers the Weibo key, the WeChat identifier and the sharing-service key
// of the settings with their libraries (one call each).
void registerWeiboKey();
void registerWechatIdentifier();
void registerSharingServiceKey();
// The push service's start with the launch options.
void startPushService(const platform::Value& launchOptions);
// Registration for remote notifications.
void registerForRemoteNotifications(const platform::Value& launchOptions);
// The busy indicator's style.
void applyBusyIndicatorStyle();
// Hands a push payload to push routing.
void routeRemoteNotification(const platform::Value& payload);
// Keeps the device token's text form in the device record.
void storeDeviceToken(const platform::Bytes& token);

}  // namespace pelvar
