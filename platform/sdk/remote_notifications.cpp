/*
 * Records the application's notification registration, made either by the single types call or by
 * settings followed by registerForRemoteNotifications. Tokens handed over by tests are passed to
 * the receiver set with setTokenReceiver.
 */
#include "platform/sdk/remote_notifications.h"

#include "platform/base/instance_registry.h"

namespace platform {

RemoteNotificationRegistration& RemoteNotificationRegistration::shared() {
    static RemoteNotificationRegistration instance;
    static const bool registered = [] {
        InstanceRegistry::add([] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

void RemoteNotificationRegistration::reset() {
    registered_ = false;
    types_ = kNotificationTypeNone;
    settings_.reset();
    settingsHistory_.clear();
    receiver_ = nullptr;
    lastToken_.reset();
    calls_.clear();
}

void RemoteNotificationRegistration::registerForRemoteNotificationTypes(NotificationTypes types) {
    calls_.add("registerForRemoteNotificationTypes " + std::to_string(types));
    registered_ = true;
    types_ = types;
}

void RemoteNotificationRegistration::registerUserNotificationSettings(const UserNotificationSettings& settings) {
    calls_.add("registerUserNotificationSettings " + std::to_string(settings.types) + " categories " +
               std::to_string(settings.categories.size()));
    // Settings alone leave registered_ unchanged; they only supply the types for the next
    // registerForRemoteNotifications.
    settings_ = settings;
    settingsHistory_.push_back(settings);
}

void RemoteNotificationRegistration::registerForRemoteNotifications() {
    calls_.add("registerForRemoteNotifications");
    registered_ = true;
    // Without earlier settings, the types from any previous call stay as they were.
    if (settings_) types_ = settings_->types;
}

bool RemoteNotificationRegistration::deliverDeviceToken(const Bytes& token) {
    calls_.add("deliverDeviceToken " + std::to_string(token.size()) + " bytes");
    // The call is logged even when refused, and lastToken_ changes only on delivery.
    if (!registered_ || !receiver_) return false;
    lastToken_ = token;
    // A copy is called, so a receiver that replaces itself through setTokenReceiver runs from
    // intact storage.
    TokenReceiver receiver = receiver_;
    receiver(token);
    return true;
}

}  // namespace platform
