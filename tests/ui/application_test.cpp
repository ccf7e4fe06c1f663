/*
 * Tests of the application object's dispatch to its delegate (lifecycle changes, incoming URLs,
 * remote notifications, the device token) and of the main screen's sizes. Both delegates append
 * one text line per callback to a shared log, so each test checks the order of calls, and which
 * entry was chosen, by reading that log. NewerDelegate keeps the older entries and adds the newer
 * URL and notification entries.
 */
#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include "platform/ui/screen.h"
#include "tests/ui/ui_test_fixture.h"

namespace platform {
namespace {

// Records every delegate call it receives; its older URL entry answers true.
class RecordingDelegate : public ApplicationDelegate {
public:
    bool didFinishLaunching(Application&, const Value& options) override {
        // With options {"from": "push"} this records "launch push".
        log.push_back("launch " + options["from"].textOr());
        return true;
    }
    void willResignActive(Application&) override { log.push_back("resign"); }
    void didEnterBackground(Application&) override { log.push_back("background"); }
    void willEnterForeground(Application&) override { log.push_back("foreground"); }
    void didBecomeActive(Application&) override { log.push_back("active"); }
    std::optional<bool> handleOpenURL(Application&, const std::string& url) override {
        log.push_back("old " + url);
        return true;
    }
    void didRegisterForRemoteNotifications(Application&, const Bytes& token) override {
        log.push_back("token " + std::to_string(token.size()));
    }
    std::vector<std::string> log;
};

class NewerDelegate : public RecordingDelegate {
public:
    // Answers false, unlike the older entry, so the result of receiveURL shows which entry ran.
    std::optional<bool> openURL(Application&, const std::string& url, const std::string& source, const Value&) override {
        log.push_back("new " + url + " from " + source);
        return false;
    }
    bool didReceiveRemoteNotificationWithCompletion(Application&, const Value& info,
                                                    std::function<void(BackgroundFetchResult)> done) override {
        log.push_back("push " + info["type"].textOr());
        // The completion is called before returning, so the caller's result is already set when
        // receiveRemoteNotification comes back.
        done(BackgroundFetchResult::NewData);
        return true;
    }
};

using ApplicationTest = testing::UiTest;

TEST_F(ApplicationTest, LifecycleReachesTheDelegateInOrder) {
    auto d = std::make_shared<RecordingDelegate>();
    auto& app = Application::shared();
    // The log shows launch followed by "active": launching leaves the application active.
    EXPECT_TRUE(app.launch(d, Value(Dictionary{{"from", "push"}})));
    EXPECT_EQ(app.state(), ApplicationState::Active);
    app.resignActive();
    EXPECT_EQ(app.state(), ApplicationState::Inactive);
    app.enterBackground();
    EXPECT_EQ(app.state(), ApplicationState::Background);
    // From the background this passes through "foreground" and then "active", as the expected log
    // shows.
    app.becomeActive();
    app.becomeActive();  // already active: nothing more
    EXPECT_EQ(d->log, (std::vector<std::string>{"launch push", "active", "resign", "background", "foreground", "active"}));
    app.setIconBadgeNumber(3);
    EXPECT_EQ(app.iconBadgeNumber(), 3);
    // The key window is the one the UiTest fixture set up.
    EXPECT_EQ(app.keyWindow(), window);
}

TEST_F(ApplicationTest, IncomingURLsUseTheNewerEntryIfDelegateHasIt) {
    auto& app = Application::shared();
    auto old = std::make_shared<RecordingDelegate>();
    app.setDelegate(old);
    // This delegate lacks the newer entry, so the older one runs and its true is returned even
    // though a source was given.
    EXPECT_TRUE(app.receiveURL("wx123://pay", std::string("com.tencent.xin")));
    EXPECT_EQ(old->log.back(), "old wx123://pay");
    auto newer = std::make_shared<NewerDelegate>();
    app.setDelegate(newer);
    EXPECT_FALSE(app.receiveURL("wb456://response", std::string("com.sina.weibo")));
    EXPECT_EQ(newer->log.back(), "new wb456://response from com.sina.weibo");
    // Without a source the older entry is used, although this delegate has the newer one.
    EXPECT_TRUE(app.receiveURL("tencent789://qzapp"));
    EXPECT_EQ(newer->log.back(), "old tencent789://qzapp");
}

TEST_F(ApplicationTest, RemoteNotificationsAndTheDeviceToken) {
    auto& app = Application::shared();
    auto d = std::make_shared<NewerDelegate>();
    app.setDelegate(d);
    std::optional<BackgroundFetchResult> result;
    app.receiveRemoteNotification(Value(Dictionary{{"type", "3"}}), [&](BackgroundFetchResult r) { result = r; });
    EXPECT_EQ(d->log.back(), "push 3");
    EXPECT_EQ(result, BackgroundFetchResult::NewData);
    // The delegate logs only the token's length, here 32 bytes.
    app.receiveDeviceToken(Bytes(32, 0xAB));
    EXPECT_EQ(d->log.back(), "token 32");
    app.openURL("itms-apps://itunes.apple.com/app/id1");
    EXPECT_EQ(app.openedURLs(), std::vector<std::string>{"itms-apps://itunes.apple.com/app/id1"});
}

TEST_F(ApplicationTest, ScreenSizesAreTheFourPhoneSizes) {
    auto& screen = Screen::main();
    EXPECT_EQ(screen.size(), (Size{320, 568}));
    EXPECT_TRUE(screen.setSize({320, 480}));
    // 500 by 500 is refused and the size stays 320 by 480, as the bounds check below shows.
    EXPECT_FALSE(screen.setSize({500, 500}));
    EXPECT_EQ(screen.bounds(), (Rect{0, 0, 320, 480}));
    EXPECT_TRUE(screen.setSize({414, 736}));
    // The largest accepted size, 414 by 736, gives scale 3.
    EXPECT_EQ(screen.scale(), 3.0);
    EXPECT_EQ(screen.deviceKind(), DeviceKind::Phone);
}

}  // namespace
}  // namespace platform
