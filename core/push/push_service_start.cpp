/*
 * Starts the push library from the settings and registers for remote notifications in one of two
 * ways, chosen by system version. initPushService hands the library its identifier and key before
 * registerPushService installs the re-registration hook. The hook chooses between registerPush and
 * registerPushForIOS8 each time the library calls it.
 */
#include "core/push/push_service_start.h"

#include <charconv>
#include <cstdint>
#include <iostream>

#include "core/log_areas.h"
#include "core/settings.h"
#include "platform/base/text.h"
#include "platform/foundation/device.h"
#include "platform/sdk/push_service.h"
#include "platform/sdk/remote_notifications.h"
#include "platform/ui/application.h"

namespace pelvar {

namespace {

constexpr platform::NotificationTypes kBadgeSoundAlert =
    platform::kNotificationTypeBadge | platform::kNotificationTypeSound | platform::kNotificationTypeAlert;

// The settings' access identifier as the unsigned 32-bit number the library
// takes; 0 when it is no such number.
std::uint32_t accessIdOf(const std::string& text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no sign or leading space for an unsigned type, and the end check rejects
    // trailing text. So "-5", " 7" and "123abc" all give 0, and so does a number above 4294967295,
    // which is out of range.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

bool systemBefore8() { return platform::leadingDouble(platform::Device::current().systemVersion()) < 8.0; }

platform::Dictionary launchOptionsDictionary(const platform::Value& launchOptions) {
    // A launch-options value that is not a dictionary is passed on as an empty dictionary.
    if (const auto* options = launchOptions.dictionary()) return *options;
    return {};
}

}  // namespace

void PushServiceStart::initPushService(const platform::Value& launchOptions) {
    const auto& settings = Settings::current();
    platform::PushService::shared().startApp(accessIdOf(settings.pushAppId), settings.pushAppKey);
    registerPushService(launchOptions);
}

void PushServiceStart::registerPushService(const platform::Value& launchOptions) {
    auto& push = platform::PushService::shared();
    push.initForReregister([] {
        // The unregistered state and the system version are checked when the library calls the
        // hook, not when the hook is installed.
        if (platform::PushService::shared().isUnRegisterStatus()) return;
        if (systemBefore8()) {
            registerPush();
        } else {
            registerPushForIOS8();
        }
    });
    platform::Application::shared().setIconBadgeNumber(0);
    const auto options = launchOptionsDictionary(launchOptions);
    // The launch report's outcome is only logged; a failure changes nothing else.
    push.handleLaunching(
        options, [] { platform::log::info(log_areas::push, "launch report sent"); },
        [] { platform::log::warning(log_areas::push, "launch report failed"); });
    push.handleLaunching(options);
}

void PushServiceStart::registerPush() {
    platform::RemoteNotificationRegistration::shared().registerForRemoteNotificationTypes(kBadgeSoundAlert);
}

void PushServiceStart::registerPushForIOS8() {
    platform::UserNotificationAction accept;
    accept.identifier = "ACCEPT_IDENTIFIER";
    accept.title = "Accept";
    // The accept action brings the application to the foreground, is not destructive and needs no
    // authentication.
    accept.activationMode = platform::NotificationActivationMode::Foreground;
    accept.destructive = false;
    accept.authenticationRequired = false;
    platform::UserNotificationCategory invite;
    invite.identifier = "INVITE_CATEGORY";
    invite.defaultContextActions = {accept};
    invite.minimalContextActions = {accept};
    auto& registration = platform::RemoteNotificationRegistration::shared();
    registration.registerUserNotificationSettings({kBadgeSoundAlert, {invite}});
    registration.registerForRemoteNotifications();
}

}  // namespace pelvar
