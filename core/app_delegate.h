#pragma once
// The application's delegate: runs the start-up sequence, sets the global
// look, shows the first-start guide on a fresh installation, and answers the
// platform's lifecycle, incoming-URL, remote-notification and device-token
// callbacks and the Weibo client library's responses.
//
// Starting the application (the process entry does this):
//
//     pelvar::registerStoryboards();          // resources/storyboards.h
//     auto app = pelvar::launchApplication(); // window from storyboard "Main", then launch
//     platform::RunLoop::main().run();

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/value.h"
#include "platform/sdk/weibo_types.h"
#include "platform/ui/application.h"

namespace platform {
class Window;
}

namespace pelvar {

class GuidePagerController;
class MainTabBarController;

class AppDelegate : public platform::ApplicationDelegate, public platform::WeiboDelegate {
public:
    // The running application's delegate, when it is ours.
    static std::shared_ptr<AppDelegate> current();

    // Platform callbacks.
    bool didFinishLaunching(platform::Application& app, const platform::Value& launchOptions) override;
    void willResignActive(platform::Application& app) override;
    void didBecomeActive(platform::Application& app) override;
    std::optional<bool> openURL(platform::Application& app, const std::string& url,
                                const std::string& sourceApplication, const platform::Value& annotation) override;
    std::optional<bool> handleOpenURL(platform::Application& app, const std::string& url) override;
    bool didReceiveRemoteNotificationWithCompletion(
        platform::Application& app, const platform::Value& userInfo,
        std::function<void(platform::BackgroundFetchResult)> completion) override;
    void didRegisterForRemoteNotifications(platform::Application& app, const platform::Bytes& deviceToken) override;

    // Weibo client library callbacks.
    void didReceiveWeiboRequest(const platform::WeiboIncomingRequest& request) override;
    void didReceiveWeiboResponse(const platform::WeiboResponse& response) override;

    // The start-up sequence, in its fixed order.
    void systemInitial(const platform::Value& launchOptions);
    // The global look, and the guide until it has been passed once.
    void setupUI();
    // The first-start guide, unless the device record says it was passed.
    void showIntroductionView();

    // One named step of the start-up sequence.
    struct StartupStep {
        std::string name;
        std::function<void()> run;
    };
    // The steps systemInitial runs, in order.
    std::vector<StartupStep> startupSteps(const platform::Value& launchOptions);

    // The payload push routing receives: a copy marked "isPush" = "YES" when
    // the application is inactive (the user opened it from the push).
    static platform::Value routedPushPayload(const platform::Value& payload, platform::ApplicationState state);

    // The application window, from the main storyboard.
    std::shared_ptr<platform::Window> window;
    // The tab bar screen, set by the tab bar itself when it loads.
    std::shared_ptr<MainTabBarController> mainTabbarController;
    // The first-start guide, kept once it has been shown.
    std::shared_ptr<GuidePagerController> introductionView;
    // From the Weibo responses; they last until the process ends.
    std::string wbtoken;
    std::string wbCurrentUserID;
    std::string wbRefreshToken;
};

// What launchApplication needs to know.
struct LaunchOptions {
    // The launch options the platform hands to the delegate (a push the
    // application was started from, for example).
    platform::Value launchOptions;
};

// Creates the window with the initial screen of the main storyboard (named by
// the bundle setting "UIMainStoryboardFile", "Main" by default), installs the
// screen hook, and launches the platform's application with a new AppDelegate.
// The storyboards must be registered first. Returns the delegate.
std::shared_ptr<AppDelegate> launchApplication(const LaunchOptions& options = {});

}  // namespace pelvar
