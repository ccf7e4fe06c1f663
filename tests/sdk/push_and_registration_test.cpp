/*
 * Exercises the platform's push service, remote-notification registration, device-token hex
 * helpers, analytics and WeChat client, each reached through its shared() accessor. Every test
 * starts from a fresh virtual main run loop and a reset instance registry, so the shared objects
 * begin empty, as the first checks on account and registration show. Answers that are queued, such
 * as the launch-report callbacks, arrive only when a test drains the main loop with runUntilIdle.
 */
#include <gtest/gtest.h>

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/device_token.h"
#include "platform/sdk/push_service.h"
#include "platform/sdk/remote_notifications.h"
#include "platform/sdk/wechat_client.h"

using namespace platform;

class PushAndRegistrationTest : public ::testing::Test {
protected:
    // Both resets run before the test touches any shared() object, so a hook, token or queued
    // callback left by an earlier test cannot show up here.
    void SetUp() override {
        RunLoop::resetMainVirtual();
        InstanceRegistry::resetAll();
    }
    PushService& push() { return PushService::shared(); }
    RemoteNotificationRegistration& system() { return RemoteNotificationRegistration::shared(); }
};

TEST_F(PushAndRegistrationTest, ReregistrationHookSeesUnregistered) {
    std::vector<bool> seen;
    auto hook = [&] { seen.push_back(push().isUnRegisterStatus()); };
    // Two hook calls result in all: the first sees the device still registered, the second, after
    // unRegisterDevice, sees it unregistered.
    push().initForReregister(hook);
    EXPECT_TRUE(seen.empty()) << "not started yet";
    push().startApp(2200123456u, "ABCDEFGH1234");
    push().initForReregister(hook);
    push().unRegisterDevice();
    push().reregister();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(push().accessId(), 2200123456u);
    EXPECT_EQ(push().accessKey(), "ABCDEFGH1234");
    // accessKey() hands the key back, yet no line of the call log may contain it.
    for (const auto& line : push().calls().lines()) EXPECT_EQ(line.find("ABCDEFGH1234"), std::string::npos);
}

TEST_F(PushAndRegistrationTest, AccountAndDeviceRegistration) {
    EXPECT_FALSE(push().account());
    push().setAccount("alias/uid42");
    // Registering a token clears the unregistered status and makes it readable through
    // registeredToken.
    push().registerDevice(Bytes{0xde, 0xad});
    EXPECT_EQ(push().account(), "alias/uid42");
    EXPECT_EQ(push().registeredToken(), (Bytes{0xde, 0xad}));
    EXPECT_FALSE(push().isUnRegisterStatus());
    push().unRegisterDevice();
    EXPECT_FALSE(push().registeredToken());
    EXPECT_TRUE(push().isUnRegisterStatus());
    // Registering again after unRegisterDevice is counted as a second registration; the count is
    // not reset by unregistering.
    push().registerDevice(Bytes{1});
    EXPECT_FALSE(push().isUnRegisterStatus());
    EXPECT_EQ(push().registrationCount(), 2);
}

TEST_F(PushAndRegistrationTest, LaunchReportAnswersOnTheMainLoop) {
    int ok = 0, failed = 0;
    Dictionary options{{"k", Value("v")}};
    // The first launch passes callbacks and the second none; the success callback does not run
    // during handleLaunching, only once the main loop is drained.
    push().handleLaunching(options, [&] { ++ok; }, [&] { ++failed; });
    push().handleLaunching(options);
    EXPECT_EQ(ok, 0);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(ok, 1);
    // With failing reports switched on, the empty-options launch runs its failure callback
    // instead; all three launches, the one without callbacks included, are recorded in order.
    push().setLaunchReportFails(true);
    push().handleLaunching({}, [&] { ++ok; }, [&] { ++failed; });
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(failed, 1);
    ASSERT_EQ(push().launchReports().size(), 3u);
    EXPECT_EQ(push().launchReports()[0], options);
}

TEST_F(PushAndRegistrationTest, TokenReachesOnlyARegisteredReceiver) {
    std::vector<Bytes> received;
    // A receiver alone is not enough: a token delivered before registerForRemoteNotifications is
    // refused and never reaches it.
    system().setTokenReceiver([&](const Bytes& token) { received.push_back(token); });
    EXPECT_FALSE(system().deliverDeviceToken(Bytes{1, 2}));
    EXPECT_TRUE(received.empty());

    UserNotificationAction accept{"ACCEPT_IDENTIFIER", "Accept", NotificationActivationMode::Foreground, false, false};
    // The three type flags combine to the 7 that registeredTypes reports below; the category
    // carries the same action in both of its action lists.
    UserNotificationSettings settings{kNotificationTypeBadge | kNotificationTypeSound | kNotificationTypeAlert,
                                      {{"INVITE_CATEGORY", {accept}, {accept}}}};
    system().registerUserNotificationSettings(settings);
    system().registerForRemoteNotifications();
    EXPECT_EQ(system().registeredTypes(), 7u);
    ASSERT_TRUE(system().userNotificationSettings());
    EXPECT_EQ(system().userNotificationSettings()->categories.at(0).identifier, "INVITE_CATEGORY");
    EXPECT_EQ(system().userNotificationSettings()->categories.at(0).defaultContextActions.at(0).title, "Accept");

    EXPECT_TRUE(system().deliverDeviceToken(Bytes{1, 2}));
    EXPECT_EQ(received, std::vector<Bytes>{(Bytes{1, 2})});
    EXPECT_EQ(system().lastDeliveredToken(), (Bytes{1, 2}));
}

TEST_F(PushAndRegistrationTest, OlderSystemsRegisterTypesInOneCall) {
    // The one-call form sets the types and the registered state but leaves no user notification
    // settings behind.
    system().registerForRemoteNotificationTypes(7);
    EXPECT_TRUE(system().isRegistered());
    EXPECT_EQ(system().registeredTypes(), 7u);
    EXPECT_FALSE(system().userNotificationSettings());
}

TEST_F(PushAndRegistrationTest, TokenHexRoundTripAndBadText) {
    Bytes token(32);
    // Byte i is i*8+1, so the bytes run 0x01, 0x09, 0x11 and so on, which is why the hex starts
    // with 010911; the last byte, 249, still fits a uint8.
    for (std::size_t i = 0; i < token.size(); ++i) token[i] = static_cast<std::uint8_t>(i * 8 + 1);
    std::string hex = hexOfBytes(token);
    EXPECT_EQ(hex.size(), 64u);
    EXPECT_EQ(hex.substr(0, 6), "010911");
    EXPECT_EQ(bytesOfHex(hex), token);
    // Either letter case parses; odd length or a non-hex digit gives no value, while empty text
    // gives an empty byte string.
    EXPECT_EQ(bytesOfHex("0A0b"), (Bytes{0x0a, 0x0b}));
    EXPECT_FALSE(bytesOfHex("abc"));
    EXPECT_FALSE(bytesOfHex("zz"));
    EXPECT_EQ(bytesOfHex(""), Bytes{});
}

TEST_F(PushAndRegistrationTest, AnalyticsStartOnceAndWechatRegisters) {
    auto& analytics = Analytics::shared();
    // The second start is counted but changes nothing: key, policy and channel stay those of the
    // first call.
    analytics.startWithAppKey("key-1", AnalyticsReportPolicy::RealTime, "App Store");
    analytics.startWithAppKey("key-2", AnalyticsReportPolicy::Batch, "Other");
    EXPECT_TRUE(analytics.isStarted());
    EXPECT_EQ(analytics.appKey(), "key-1");
    EXPECT_EQ(analytics.policy(), AnalyticsReportPolicy::RealTime);
    EXPECT_EQ(analytics.channel(), "App Store");
    EXPECT_EQ(analytics.startCount(), 2);

    // An empty app id is refused; a non-empty one is kept as the registered id.
    EXPECT_FALSE(WechatClient::shared().registerApp(""));
    EXPECT_TRUE(WechatClient::shared().registerApp("wx0123"));
    EXPECT_EQ(WechatClient::shared().registeredAppId(), "wx0123");
}
