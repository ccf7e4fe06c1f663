#pragma once
// Launching the whole application on a fresh installation, with settings of
// the test's own.

#include "core/app_delegate.h"
#include "core/settings.h"
#include "platform/ui/application.h"
#include "startup_fixture.h"

namespace pelvar::testing {

inline Settings testSettings() {
    Settings settings;
    settings.accountService = "http://127.0.0.1:9";
    settings.contentService = "http://127.0.0.1:9";
    settings.signatureSalt = "salt-for-test";
    settings.weiboAppKey = "weibo-key-of-test";
    settings.wechatAppId = "wxtestappid";
    settings.wechatAppSecret = "wechat-secret-of-test";
    settings.qqAppId = "100424468";
    settings.qqAppKey = "qq-key-of-test";
    settings.shareServiceKey = "share-key-of-test";
    settings.analyticsKey = "analytics-key-of-test";
    settings.pushAppId = "2200000000";
    settings.pushAppKey = "IPUSHKEYTEST";
    return settings;
}

class LaunchTest : public StartupTest {
protected:
    void SetUp() override {
        platform::RunLoop::resetMainVirtual();
        platform::InstanceRegistry::resetAll();
        platform::Sandbox::setDataDirectory(dataDirectory.path());
        platform::Storyboard::unregisterAll();
        registerStoryboards();
        Settings::setCurrent(testSettings());
    }
    // Starts the application as the process entry does.
    std::shared_ptr<AppDelegate> launch(platform::Value launchOptions = {}) {
        app = launchApplication({std::move(launchOptions)});
        settle();
        return app;
    }
    // A new process on the same data directory.
    std::shared_ptr<AppDelegate> relaunch() {
        platform::BackgroundQueue::shared().drain();
        app.reset();
        platform::InstanceRegistry::resetAll();
        platform::Storyboard::unregisterAll();
        registerStoryboards();
        Settings::setCurrent(testSettings());
        return launch();
    }
    static platform::Application& application() { return platform::Application::shared(); }

    std::shared_ptr<AppDelegate> app;
};

}  // namespace pelvar::testing
