#pragma once
// Stand-in of the system's remote-notification registration: the application
// registers for badge, sound and alert (with user-notification settings and
// categories on newer systems) and the system hands over a device token.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/value.h"
#include "platform/sdk/call_log.h"

namespace platform {

// Bit set of notification types.
using NotificationTypes = unsigned;
inline constexpr NotificationTypes kNotificationTypeNone = 0;
inline constexpr NotificationTypes kNotificationTypeBadge = 1;
inline constexpr NotificationTypes kNotificationTypeSound = 2;
inline constexpr NotificationTypes kNotificationTypeAlert = 4;

enum class NotificationActivationMode { Foreground, Background };

struct UserNotificationAction {
    std::string identifier;
    std::string title;
    NotificationActivationMode activationMode = NotificationActivationMode::Background;
    bool destructive = false;
    bool authenticationRequired = false;
};

struct UserNotificationCategory {
    std::string identifier;
    std::vector<UserNotificationAction> defaultContextActions;
    std::vector<UserNotificationAction> minimalContextActions;
};

struct UserNotificationSettings {
    NotificationTypes types = kNotificationTypeNone;
    std::vector<UserNotificationCategory> categories;
};

class RemoteNotificationRegistration {
public:
    using TokenReceiver = std::function<void(const Bytes& token)>;

    static RemoteNotificationRegistration& shared();

    // Older systems: one call for the types.
    void registerForRemoteNotificationTypes(NotificationTypes types);
    // Newer systems: settings, then the registration itself.
    void registerUserNotificationSettings(const UserNotificationSettings& settings);
    void registerForRemoteNotifications();

    bool isRegistered() const { return registered_; }
    NotificationTypes registeredTypes() const { return types_; }
    // The last settings registered; nullopt when none were.
    const std::optional<UserNotificationSettings>& userNotificationSettings() const { return settings_; }
    // Every settings registration, oldest first.
    const std::vector<UserNotificationSettings>& settingsHistory() const { return settingsHistory_; }

    // Who receives the token (the application's delegate, wired at start).
    void setTokenReceiver(TokenReceiver receiver) { receiver_ = std::move(receiver); }

    // ---- Test and device-shell side ----
    // The system hands over a token: delivered to the receiver at once. False
    // (nothing delivered) before the application registered or without receiver.
    bool deliverDeviceToken(const Bytes& token);
    const std::optional<Bytes>& lastDeliveredToken() const { return lastToken_; }

    const CallLog& calls() const { return calls_; }
    void reset();

private:
    RemoteNotificationRegistration() = default;

    bool registered_ = false;
    NotificationTypes types_ = kNotificationTypeNone;
    std::optional<UserNotificationSettings> settings_;
    std::vector<UserNotificationSettings> settingsHistory_;
    TokenReceiver receiver_;
    std::optional<Bytes> lastToken_;
    CallLog calls_;
};

}  // namespace platform
