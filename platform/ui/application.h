#pragma once
// The application object: its state, icon badge, windows and delegate, and
// the entry points through which the system (or a test, or the device shell)
// launches it, makes it resign or become active, and hands it URLs, remote
// notifications and the push device token.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/value.h"
#include "platform/ui/view_controller.h"

namespace platform {

class Application;
class Window;

enum class ApplicationState { Active, Inactive, Background };
enum class BackgroundFetchResult { NewData, NoData, Failed };

// The application's delegate. Operations the delegate may leave out return
// no value by default, so the platform can tell whether it answered.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application& app, const Value& launchOptions) {
        (void)app;
        (void)launchOptions;
        return true;
    }
    virtual void willResignActive(Application& app) { (void)app; }
    virtual void didEnterBackground(Application& app) { (void)app; }
    virtual void willEnterForeground(Application& app) { (void)app; }
    virtual void didBecomeActive(Application& app) { (void)app; }
    virtual void willTerminate(Application& app) { (void)app; }
    // A URL opened by another application, with its bundle identifier.
    virtual std::optional<bool> openURL(Application& app, const std::string& url, const std::string& sourceApplication,
                                        const Value& annotation) {
        (void)app, (void)url, (void)sourceApplication, (void)annotation;
        return std::nullopt;
    }
    // The older entry, without a source application.
    virtual std::optional<bool> handleOpenURL(Application& app, const std::string& url) {
        (void)app, (void)url;
        return std::nullopt;
    }
    // A remote notification with a completion to call when its work is done;
    // false means the delegate does not take this form.
    virtual bool didReceiveRemoteNotificationWithCompletion(Application& app, const Value& userInfo,
                                                            std::function<void(BackgroundFetchResult)> completion) {
        (void)app, (void)userInfo, (void)completion;
        return false;
    }
    virtual void didReceiveRemoteNotification(Application& app, const Value& userInfo) { (void)app, (void)userInfo; }
    virtual void didRegisterForRemoteNotifications(Application& app, const Bytes& deviceToken) {
        (void)app, (void)deviceToken;
    }
    virtual void didFailToRegisterForRemoteNotifications(Application& app, const std::string& error) {
        (void)app, (void)error;
    }
};

class Application {
public:
    static Application& shared();

    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }

    ApplicationState state() const { return state_; }
    long iconBadgeNumber() const { return badge_; }
    void setIconBadgeNumber(long n) { badge_ = n; }
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle s) { statusBarStyle_ = s; }

    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    void setKeyWindow(const std::shared_ptr<Window>& window);
    const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }

    // Opening a URL in another application: recorded; the answer comes from
    // the handler a test or the device shell installs (default: opened).
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    const std::vector<std::string>& openedURLs() const { return opened_; }
    void setURLHandler(std::function<bool(const std::string&)> canOpen) { canOpen_ = std::move(canOpen); }

    // System side.
    bool launch(std::shared_ptr<ApplicationDelegate> delegate, const Value& launchOptions = {});
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    void terminate();
    // An incoming URL; with a source application the newer entry is used when
    // the delegate has it, else the older one. The delegate's answer, or false.
    bool receiveURL(const std::string& url, const std::optional<std::string>& sourceApplication = std::nullopt,
                    const Value& annotation = {});
    void receiveRemoteNotification(const Value& userInfo, std::function<void(BackgroundFetchResult)> completion = {});
    void receiveDeviceToken(const Bytes& token);
    void failToRegisterForRemoteNotifications(const std::string& error);

    void reset();

private:
    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::Inactive;
    long badge_ = 0;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    std::weak_ptr<Window> keyWindow_;
    std::vector<std::shared_ptr<Window>> windows_;
    std::vector<std::string> opened_;
    std::function<bool(const std::string&)> canOpen_;
};

}  // namespace platform
