/*
 * Holds the shared application's state and forwards each system entry point to the delegate.
 * launch and reset set Inactive directly; otherwise the state moves through resignActive,
 * enterBackground, enterForeground and becomeActive. Each of these returns early when its step
 * does not apply and otherwise calls the matching delegate method, so going from Background to
 * Active reports every step in turn.
 */
#include "platform/ui/application.h"

#include <algorithm>

#include "platform/base/instance_registry.h"
#include "platform/ui/window.h"

namespace platform {

// Created on first use and never destroyed; reset is registered with InstanceRegistry at the same
// time.
Application& Application::shared() {
    static Application* instance = [] {
        auto* a = new Application();
        InstanceRegistry::add([] { Application::shared().reset(); });
        return a;
    }();
    return *instance;
}

void Application::reset() {
    delegate_.reset();
    state_ = ApplicationState::Inactive;
    badge_ = 0;
    statusBarStyle_ = StatusBarStyle::Default;
    keyWindow_.reset();
    windows_.clear();
    opened_.clear();
    canOpen_ = nullptr;
}

void Application::setKeyWindow(const std::shared_ptr<Window>& window) {
    // The key window is held weakly but is also appended once to the strongly held windows list;
    // passing null clears only the key window.
    if (window && std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
    keyWindow_ = window;
}

// Without an installed handler, any non-empty URL counts as openable.
bool Application::canOpenURL(const std::string& url) const { return canOpen_ ? canOpen_(url) : !url.empty(); }

bool Application::openURL(const std::string& url) {
    // Recorded even when it cannot be opened.
    opened_.push_back(url);
    return canOpenURL(url);
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const Value& launchOptions) {
    delegate_ = std::move(delegate);
    state_ = ApplicationState::Inactive;
    bool ok = true;
    // The app becomes active even when didFinishLaunching returns false; that false is only passed
    // back.
    if (delegate_) ok = delegate_->didFinishLaunching(*this, launchOptions);
    becomeActive();
    return ok;
}

void Application::resignActive() {
    if (state_ != ApplicationState::Active) return;
    state_ = ApplicationState::Inactive;
    if (auto d = delegate_) d->willResignActive(*this);
}

void Application::enterBackground() {
    // From Active this reports willResignActive and then didEnterBackground; a second call reports
    // nothing.
    resignActive();
    if (state_ == ApplicationState::Background) return;
    state_ = ApplicationState::Background;
    if (auto d = delegate_) d->didEnterBackground(*this);
}

void Application::enterForeground() {
    if (state_ != ApplicationState::Background) return;
    state_ = ApplicationState::Inactive;
    if (auto d = delegate_) d->willEnterForeground(*this);
}

void Application::becomeActive() {
    if (state_ == ApplicationState::Active) return;
    // From Background, willEnterForeground is reported before didBecomeActive.
    if (state_ == ApplicationState::Background) enterForeground();
    state_ = ApplicationState::Active;
    if (auto d = delegate_) d->didBecomeActive(*this);
}

void Application::terminate() {
    // Resigning first means an active app reports willResignActive before willTerminate; the state
    // is left Inactive.
    resignActive();
    if (auto d = delegate_) d->willTerminate(*this);
}

bool Application::receiveURL(const std::string& url, const std::optional<std::string>& sourceApplication,
                             const Value& annotation) {
    // The local copy keeps the delegate alive even if a callback replaces it.
    auto d = delegate_;
    if (!d) return false;
    // A delegate without the newer entry returns nullopt and falls through to handleOpenURL; if
    // neither answers, the result is false.
    if (sourceApplication) {
        if (auto answer = d->openURL(*this, url, *sourceApplication, annotation)) return *answer;
    }
    return d->handleOpenURL(*this, url).value_or(false);
}

void Application::receiveRemoteNotification(const Value& userInfo, std::function<void(BackgroundFetchResult)> completion) {
    auto d = delegate_;
    if (!d) return;
    // An empty completion is replaced by a no-op so the delegate can always call it.
    if (!completion) completion = [](BackgroundFetchResult) {};
    // The older entry runs only when the delegate declines the completion form.
    if (d->didReceiveRemoteNotificationWithCompletion(*this, userInfo, completion)) return;
    d->didReceiveRemoteNotification(*this, userInfo);
}

void Application::receiveDeviceToken(const Bytes& token) {
    if (auto d = delegate_) d->didRegisterForRemoteNotifications(*this, token);
}

void Application::failToRegisterForRemoteNotifications(const std::string& error) {
    if (auto d = delegate_) d->didFailToRegisterForRemoteNotifications(*this, error);
}

}  // namespace platform
