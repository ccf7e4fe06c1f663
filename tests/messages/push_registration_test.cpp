/*
 * Tests push start-up and registration for remote notifications through the shared PushService and
 * RemoteNotificationRegistration objects. A test AppDevice is built with fixed push settings. The
 * tests cover starting push with the configured id and key, clearing the icon badge, reporting
 * launch options, the reregistration hook choosing its call by system version, and turning a
 * device token into text. SetUp prepares the persisted models that the token test writes into.
 * TearDown resets the current device so a system version set in one test does not carry over.
 */
#include <gtest/gtest.h>

#include "core/global_info.h"
#include "core/push/notification_util.h"
#include "core/push/push_service_start.h"
#include "core/settings.h"
#include "platform/foundation/device.h"
#include "platform/runloop/run_loop.h"
#include "platform/sdk/push_service.h"
#include "platform/sdk/remote_notifications.h"
#include "platform/ui/application.h"
#include "tests/support/app_device.h"

namespace pelvar {
namespace {

class PushRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalInfo::getInstance().initialPersistedModels(); }
    void TearDown() override { platform::Device::resetCurrent(); }
    static Settings pushSettings() {
        Settings settings;
        settings.pushAppId = "2200123456";
        settings.pushAppKey = "I7W2K4ZP1Q9A";
        return settings;
    }
    static platform::RemoteNotificationRegistration& system() {
        return platform::RemoteNotificationRegistration::shared();
    }
    static platform::PushService& push() { return platform::PushService::shared(); }

    // Constructed for every test, so each one runs with these push settings.
    test_support::AppDevice installation{pushSettings()};
};

// The badge starts at 5 so the test can see initPushService clear it. The app id from settings
// reaches the push service as the number 2200123456.
TEST_F(PushRegistrationTest, StartsPushWithSettingsAndReportsLaunch) {
    platform::Application::shared().setIconBadgeNumber(5);
    const platform::Value options = platform::Dictionary{{"remote", platform::Dictionary{{"type", 3}}}};
    PushServiceStart::initPushService(options);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(push().isStarted());
    EXPECT_EQ(push().accessId(), 2200123456u);
    EXPECT_EQ(push().accessKey(), "I7W2K4ZP1Q9A");
    EXPECT_EQ(platform::Application::shared().iconBadgeNumber(), 0);
    // The same launch options are reported twice, and the test expects exactly two reports.
    ASSERT_EQ(push().launchReports().size(), 2u);
    EXPECT_EQ(platform::Value(push().launchReports()[0]), options);
    EXPECT_EQ(platform::Value(push().launchReports()[1]), options);
}

TEST_F(PushRegistrationTest, HookReregistersBySystemVersion) {
    PushServiceStart::initPushService({});
    struct Case {
        const char* version;
        bool newerCall;
    };
    // 10.3.1 checks that versions are compared as numbers: as text it would sort before "8.0", yet
    // it must take the newer call.
    for (const auto& c : {Case{"9.0", true}, Case{"8.0", true}, Case{"7.1", false}, Case{"10.3.1", true}}) {
        SCOPED_TRACE(c.version);
        system().reset();
        platform::Device::current().setSystemVersion(c.version);
        push().reregister();
        EXPECT_TRUE(system().isRegistered());
        // Both the older and the newer call register the same types value.
        EXPECT_EQ(system().registeredTypes(), 7u);
        if (c.newerCall) {
            ASSERT_TRUE(system().userNotificationSettings());
            const auto& categories = system().userNotificationSettings()->categories;
            ASSERT_EQ(categories.size(), 1u);
            EXPECT_EQ(categories[0].identifier, "INVITE_CATEGORY");
            for (const auto* actions : {&categories[0].defaultContextActions, &categories[0].minimalContextActions}) {
                ASSERT_EQ(actions->size(), 1u);
                EXPECT_EQ((*actions)[0].identifier, "ACCEPT_IDENTIFIER");
                EXPECT_EQ((*actions)[0].title, "Accept");
                EXPECT_EQ((*actions)[0].activationMode, platform::NotificationActivationMode::Foreground);
                EXPECT_FALSE((*actions)[0].destructive);
                EXPECT_FALSE((*actions)[0].authenticationRequired);
            }
        } else {
            EXPECT_FALSE(system().userNotificationSettings());
        }
    }
}

// A push service that is marked unregistered makes the hook register nothing.
TEST_F(PushRegistrationTest, HookDoesNothingForUnregisteredDevice) {
    PushServiceStart::initPushService({});
    system().reset();
    push().setUnregisteredState(true);
    push().reregister();
    EXPECT_FALSE(system().isRegistered());
}

// From 8.4 the registration carries user notification settings with no categories. On 7.0 only the
// types are registered.
TEST_F(PushRegistrationTest, RegistersWithoutCategoriesFromEightOn) {
    platform::Device::current().setSystemVersion("8.4");
    NotificationUtil::getInstance().registerRemotePushNotification({});
    ASSERT_TRUE(system().userNotificationSettings());
    EXPECT_EQ(system().userNotificationSettings()->types, 7u);
    EXPECT_TRUE(system().userNotificationSettings()->categories.empty());
    EXPECT_TRUE(system().isRegistered());

    system().reset();
    platform::Device::current().setSystemVersion("7.0");
    NotificationUtil::getInstance().registerRemotePushNotification({});
    EXPECT_FALSE(system().userNotificationSettings());
    EXPECT_EQ(system().registeredTypes(), 7u);
}

TEST_F(PushRegistrationTest, TokenBecomes64LowerCaseHexDigits) {
    platform::Bytes token;
    // The bytes are 7, 15, 23, … 255. The first four print as 07 0f 17 1f and the last four (231,
    // 239, 247, 255) print as e7 ef f7 ff: two lower-case hex digits per byte, 64 in all.
    for (int i = 0; i < 32; ++i) token.push_back(static_cast<std::uint8_t>(i * 8 + 7));
    NotificationUtil::getInstance().registerForRemoteNotificationsWithDeviceToken(token);
    const auto text = GlobalInfo::getInstance().deviceInfoModel()->driversToken.textOr();
    EXPECT_EQ(text.size(), 64u);
    EXPECT_EQ(text.substr(0, 8), "070f171f");
    EXPECT_EQ(text.substr(56), "e7eff7ff");
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace pelvar
