/*
 * Checks what a full launch of the application sets up and how it behaves across restarts on the
 * same data directory. One test runs the delegate's start-up steps one at a time against a table
 * of visible effects. It proves each step has its effect and that no effect shows before its step
 * has run. The other tests launch through the fixture and check the registered libraries, the
 * look, the device identifier, keychain use, the user agent, the first-start guide, the network
 * alert and saving on resign. relaunch and restart drop the process objects but keep the data
 * directory, so archived records survive between phases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/guide/guide_pager_controller.h"
#include "core/kk_keychain.h"
#include "core/tab_shell/main_tab_bar_controller.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/web_view.h"
#include "core/system_util.h"
#include "launch_fixture.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/user_defaults.h"
#include "platform/kit/busy_indicator.h"
#include "platform/net/reachability.h"
#include "platform/sdk/push_service.h"
#include "platform/sdk/remote_notifications.h"
#include "core/global_info.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/wechat_client.h"
#include "platform/sdk/weibo_client.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/finger.h"
#include "platform/ui/image_view.h"

namespace pelvar {
namespace {

using testing::LaunchTest;

// What each start-up step leaves behind, in the order the steps must run:
// the libraries registered with the settings' keys first, the archived
// records loaded before the device identifier is stored in them, the push
// service started before the system is asked for a device token, and usage
// counted last.
struct StartupEffect {
    // Label printed in failure messages.
    const char* what;
    // Returns true once the step's effect is visible; it must be false on a fresh fixture before
    // any step has run.
    std::function<bool()> seen;
};

// Entries are in step order, because the test compares entry j with step i by index, so the list
// needs one entry per step in the same order as startupSteps.
std::vector<StartupEffect> startupEffects() {
    return {
        {"weibo debug mode set", [] { return platform::WeiboClient::shared().calls().contains("enableDebugMode"); }},
        {"weibo key registered", [] { return platform::WeiboClient::shared().appKey() == "weibo-key-of-test"; }},
        {"wechat id registered", [] { return platform::WechatClient::shared().registeredAppId() == "wxtestappid"; }},
        {"sharing key set", [] { return platform::SocialShareService::shared().appKey() == "share-key-of-test"; }},
        {"network watched", [] { return platform::Reachability::shared().isMonitoring(); }},
        {"records loaded", [] { return GlobalInfo::getInstance().deviceInfoModel() != nullptr; }},
        {"device id stored",
         [] {
             // A missing device record means the records are not loaded yet, so this stays false
             // until the loading step has run.
             auto device = GlobalInfo::getInstance().deviceInfoModel();
             return device && device->uuid.text() != nullptr;
         }},
        {"user agent set", [] { return platform::UserDefaults::standard().stringForKey("UserAgent").has_value(); }},
        {"push started", [] { return platform::PushService::shared().isStarted(); }},
        // The push service asks with its categories; this step once more without.
        {"token asked for",
         [] {
             // Searches the registration service's recorded calls for a settings registration that
             // ends with categories 0.
             const auto& calls = platform::RemoteNotificationRegistration::shared().calls().lines();
             return std::any_of(calls.begin(), calls.end(), [](const std::string& line) {
                 return line.starts_with("registerUserNotificationSettings") && line.ends_with("categories 0");
             });
         }},
        {"busy style set", [] { return platform::BusyIndicator::shared().errorImage().has_value(); }},
        {"analytics started", [] { return platform::Analytics::shared().isStarted(); }},
    };
}

// After step i runs, effects 0 to i must be seen and the later ones not yet. For example, after
// the fifth step (network watched) the records must still be unloaded. The size check first
// ensures no step was added without a matching effect.
TEST_F(LaunchTest, EachStartupStepTakesEffectInItsTurn) {
    AppDelegate delegate;
    // The steps are built from empty launch options and run by hand instead of through launch().
    const auto steps = delegate.startupSteps({});
    const auto effects = startupEffects();
    ASSERT_EQ(steps.size(), effects.size());
    for (const auto& effect : effects) EXPECT_FALSE(effect.seen()) << effect.what << " before start-up";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].run();
        for (std::size_t j = 0; j < effects.size(); ++j) {
            EXPECT_EQ(effects[j].seen(), j <= i) << effects[j].what << " after step " << i + 1 << " (" << steps[i].name << ")";
        }
    }
}

// Delivers a four-byte token after launch, then uses the push service's call log to check that
// startApp comes before registerDevice; the stored token is its hex text.
TEST_F(LaunchTest, ThePushServiceHearsTheTokenOnlyAfterItStarted) {
    launch();
    ASSERT_TRUE(platform::RemoteNotificationRegistration::shared().deliverDeviceToken({0x0a, 0x1b, 0x2c, 0x3d}));
    settle();
    const auto& calls = platform::PushService::shared().calls().lines();
    const auto started = std::find_if(calls.begin(), calls.end(), [](const auto& l) { return l.starts_with("startApp"); });
    const auto registered =
        std::find_if(calls.begin(), calls.end(), [](const auto& l) { return l.starts_with("registerDevice"); });
    ASSERT_NE(started, calls.end());
    ASSERT_NE(registered, calls.end());
    // Iterators into the same list compare by position, so this checks the order of the calls.
    EXPECT_LT(started, registered);
    EXPECT_EQ(GlobalInfo::getInstance().deviceInfoModel()->driversToken.textOr(), "0a1b2c3d");
}

// Every value compared here comes from the test's settings and the launch; debug mode is checked
// only in builds with NDEBUG defined.
TEST_F(LaunchTest, FreshInstallRegistersLibrariesWithSettingsKeys) {
    launch();
    auto& weibo = platform::WeiboClient::shared();
    EXPECT_EQ(weibo.appKey(), "weibo-key-of-test");
#ifdef NDEBUG
    EXPECT_FALSE(weibo.debugMode());  // it would write requests to the console
#endif
    EXPECT_EQ(platform::WechatClient::shared().registeredAppId(), "wxtestappid");
    EXPECT_EQ(platform::SocialShareService::shared().appKey(), "share-key-of-test");
    EXPECT_TRUE(platform::Reachability::shared().isMonitoring());

    auto& analytics = platform::Analytics::shared();
    EXPECT_TRUE(analytics.isStarted());
    EXPECT_EQ(analytics.appKey(), "analytics-key-of-test");
    EXPECT_EQ(analytics.policy(), platform::AnalyticsReportPolicy::RealTime);
    EXPECT_EQ(analytics.channel(), "App Store");
    // One launch counts as exactly one start.
    EXPECT_EQ(analytics.startCount(), 1);

    auto& indicator = platform::BusyIndicator::shared();
    EXPECT_EQ(indicator.backgroundColor(), platform::Color::black().withAlpha(0.8));
    EXPECT_EQ(indicator.foregroundColor(), platform::Color::whiteColor());
    ASSERT_TRUE(indicator.errorImage());
    EXPECT_EQ(indicator.errorImage()->name(), "Toast_errorImage");

    EXPECT_EQ(application().statusBarStyle(), platform::StatusBarStyle::LightContent);
    // The bar tint is checked on the global appearance, not on any one bar.
    EXPECT_EQ(platform::NavigationBar::appearance().barTintColor, platform::Color::rgb(223, 31, 68));
    EXPECT_EQ(application().state(), platform::ApplicationState::Active);
    EXPECT_TRUE(app->window->isVisibleWindow());
}

// An archive is written with a stale uuid and the process restarts. The launch must then replace
// it with a new 32-character identifier starting with v8, the same one kept in the keychain under
// uuid_for_vendor.
TEST_F(LaunchTest, DeviceIdentifierReplacesTheArchivedOne) {
    // An archive from an earlier run holding another identifier.
    GlobalInfo::getInstance().initialPersistedModels();
    GlobalInfo::getInstance().deviceInfoModel()->uuid = "v8stale";
    GlobalInfo::getInstance().persistModels();
    restart();

    launch();
    const auto uuid = GlobalInfo::getInstance().deviceInfoModel()->uuid.textOr();
    EXPECT_EQ(uuid.size(), 32u);
    EXPECT_TRUE(uuid.starts_with("v8"));
    EXPECT_NE(uuid, "v8stale");
    EXPECT_EQ(KKKeychain::getStringForKey("uuid_for_vendor"), uuid);
}

// After the first launch saves a password and login flag, the relaunch must read the keychain file
// once and write nothing, yet still restore the uuid and password.
TEST_F(LaunchTest, AStartReadsTheKeychainOnceAndWritesNothing) {
    launch();
    GlobalInfo::getInstance().userModel()->password = "123456";
    GlobalInfo::getInstance().userModel()->isLogin = true;
    GlobalInfo::getInstance().persistModels();
    const auto uuid = GlobalInfo::getInstance().deviceInfoModel()->uuid.textOr();

    relaunch();
    auto& keychain = platform::Keychain::shared();
    EXPECT_EQ(keychain.fileReadCount(), 1);
    EXPECT_EQ(keychain.writeCount(), 0);
    EXPECT_EQ(GlobalInfo::getInstance().deviceInfoModel()->uuid.textOr(), uuid);
    EXPECT_EQ(GlobalInfo::getInstance().userModel()->password.textOr(), "123456");
    // Saving records that did not change writes no keychain item either.
    application().resignActive();
    EXPECT_EQ(keychain.writeCount(), 0);
    EXPECT_EQ(keychain.fileReadCount(), 1);
}

// The user agent is the web view default plus " pelvar", set in the process's defaults on every
// start. Building it again does not add the word twice, resetting the standard defaults loses it,
// and the next launch restores the same string.
TEST_F(LaunchTest, UserAgentIsRegisteredEveryStartAndNeverSaved) {
    launch();
    auto& defaults = platform::UserDefaults::standard();
    const auto agent = defaults.stringForKey("UserAgent");
    ASSERT_TRUE(agent);
    EXPECT_EQ(*agent, platform::WebView::defaultUserAgent() + " pelvar");
    // Every web view made afterwards sends it.
    EXPECT_EQ(platform::WebView().userAgent(), *agent);
    // Built again in the same process, it still ends with the word once.
    SystemUtil::getInstance().initializeUserAgent();
    EXPECT_EQ(defaults.stringForKey("UserAgent"), agent);
    EXPECT_TRUE(defaults.synchronize());
    // The saved preferences do not hold it.
    platform::UserDefaults::resetStandard();
    EXPECT_FALSE(platform::UserDefaults::standard().stringForKey("UserAgent"));

    relaunch();
    const auto again = platform::UserDefaults::standard().stringForKey("UserAgent");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *agent);
}

// Walks the guide through three launches. The first shows the five-page guide, and a relaunch
// without passing it shows it again. Tapping skip switches the root to the tab bar and sets
// isEverStart, and the next launch goes straight to the tabs without building the guide.
TEST_F(LaunchTest, FirstStartShowsTheGuideUntilItIsPassed) {
    launch();
    auto guide = std::dynamic_pointer_cast<GuidePagerController>(app->window->rootViewController());
    ASSERT_TRUE(guide);
    EXPECT_EQ(app->introductionView, guide);
    ASSERT_EQ(guide->scrollViewPages.size(), 5u);
    EXPECT_EQ(guide->scrollViewPages.front()->image()->name(), "IntroductionView1");
    ASSERT_TRUE(guide->enterButton->image(platform::ControlState::Normal));
    EXPECT_EQ(guide->enterButton->image(platform::ControlState::Normal)->name(), "IntroductionView_enterBtn");
    EXPECT_FALSE(guide->enterButton->adjustsImageWhenHighlighted());
    EXPECT_EQ(guide->skipButton->image(platform::ControlState::Normal)->name(), "IntroductionView_skipBtn");

    // Left before the end: the guide shows again.
    relaunch();
    ASSERT_TRUE(std::dynamic_pointer_cast<GuidePagerController>(app->window->rootViewController()));

    ASSERT_TRUE(platform::Finger::tap(*app->introductionView->skipButton));
    settle();
    auto tabs = std::dynamic_pointer_cast<MainTabBarController>(app->window->rootViewController());
    ASSERT_TRUE(tabs);
    EXPECT_EQ(app->mainTabbarController, tabs);
    EXPECT_TRUE(GlobalInfo::getInstance().deviceInfoModel()->isEverStart);
    EXPECT_TRUE(app->introductionView);  // kept

    relaunch();
    tabs = std::dynamic_pointer_cast<MainTabBarController>(app->window->rootViewController());
    ASSERT_TRUE(tabs);
    EXPECT_EQ(app->mainTabbarController, tabs);
    EXPECT_FALSE(app->introductionView);
    // The storyboard's tab bar was made before the global look was set; its bars have it all the same.
    auto feed = std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->navigationBar().barTintColor(), platform::Color::rgb(223, 31, 68));
}

// On a 320 by 480 screen the guide picks the pictures with the _4S suffix.
TEST_F(LaunchTest, ShortPhonesGetTheSmallPictures) {
    ASSERT_TRUE(platform::Screen::main().setSize({320, 480}));
    launch();
    auto guide = std::dynamic_pointer_cast<GuidePagerController>(app->window->rootViewController());
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->coverImageNames.front(), "IntroductionView1_4S");
}

// A WiFi status shows no alert. Each change to NotReachable shows one alert with a single button,
// so a second loss, after WWAN and after the first alert was dismissed, shows it again.
TEST_F(LaunchTest, LosingTheNetworkShowsAnAlertEachTime) {
    launch();
    platform::AlertView::closeAll();
    auto& reachability = platform::Reachability::shared();
    reachability.setStatus(platform::ReachabilityStatus::ReachableViaWiFi);
    settle();
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());

    reachability.setStatus(platform::ReachabilityStatus::NotReachable);
    settle();
    auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "提示");
    EXPECT_EQ(alerts[0]->message(), "无法连接网络");
    EXPECT_EQ(alerts[0]->buttonTitles(), std::vector<std::string>{"确定"});
    ASSERT_TRUE(alerts[0]->tapButton("确定"));
    EXPECT_TRUE(platform::AlertView::visibleAlerts().empty());

    reachability.setStatus(platform::ReachabilityStatus::ReachableViaWWAN);
    settle();
    reachability.setStatus(platform::ReachabilityStatus::NotReachable);
    settle();
    EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
}

// Resign archives the user record on the background queue, which has to be drained before the file
// is read; the badge stays through resign and is reset to 0 only on becoming active.
TEST_F(LaunchTest, ResignSavesEveryRecordAndActiveClearsTheBadge) {
    launch();
    GlobalInfo::getInstance().userModel()->username = "13800000009";
    application().setIconBadgeNumber(5);
    application().resignActive();
    platform::BackgroundQueue::shared().drain();
    auto saved = platform::KeyedUnarchiver::unarchiveFile<UserModel>(GlobalInfo::archivePath("UserModel"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->username.textOr(), "13800000009");
    EXPECT_EQ(application().iconBadgeNumber(), 5);
    application().becomeActive();
    EXPECT_EQ(application().iconBadgeNumber(), 0);
}

}  // namespace
}  // namespace pelvar
