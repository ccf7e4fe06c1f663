#pragma once
// Push routing: registration with the system's remote notifications, the
// device token's text in the device record, and what an arriving push does:
// a push of type 1, 2 or 3 starts the new-message fetch, and one the user
// tapped opens the notification list (3) or the customer-service chat (2)
// one second later.

#include <memory>

#include "platform/base/value.h"

namespace platform {
class ViewController;
}

namespace pelvar {

class NotificationUtil {
public:
    static NotificationUtil& getInstance();

    // Registers for badge, sound and alert (with user-notification settings
    // from system version 8.0 on). The argument is not used.
    void registerRemotePushNotification(const platform::Value& launchOptions);
    // The device record's driversToken becomes the token's lower-case hex text.
    void registerForRemoteNotificationsWithDeviceToken(const platform::Bytes& token);
    // Routes a push payload; a payload without a usable "type" is ignored.
    void handelRemoteNoticication(const platform::Value& payload);
    // Opens the screen on the selected tab (see message_screens.h).
    void delayPushViewController(const std::shared_ptr<platform::ViewController>& screen);

    // The delay between a tapped push and its screen, in seconds.
    static constexpr double kScreenDelay = 1.0;

private:
    NotificationUtil() = default;
};

}  // namespace pelvar
