/*
 * Sets up the application and answers its callbacks. didFinishLaunching runs the named start-up
 * steps in their fixed order, then the global look and the guide. An incoming address must pass
 * the share gate before the sharing service, then the Weibo client, sees it; an address without
 * its source is always refused. Push payloads are marked when the application is inactive before
 * routing, the device token is registered with the push service under an account name made from
 * the account and device ids, and Weibo responses keep their token and user ids on the delegate.
 */
#include "core/app_delegate.h"

#include "core/app_delegate_services.h"
#include "core/global_info.h"
#include "core/login/new_message_fetch.h"
#include "core/login/push_account.h"
#include "core/share/share_callback_gate.h"
#include "core/system_util.h"
#include "core/ui/brand_color.h"
#include "platform/sdk/push_service.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/weibo_client.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/window.h"

namespace pelvar {
namespace {

// Incoming call-back addresses confirm shares, which are paid for: an address
// is heard only when it names its source application and that is one of the
// sharing apps. This is the one place where incoming addresses are checked.
bool mayAnswerShares(const std::string& sourceApplication) { return ShareCallbackGate::accepts(sourceApplication); }

}  // namespace

bool AppDelegate::didFinishLaunching(platform::Application& app, const platform::Value& launchOptions) {
    (void)app;
    systemInitial(launchOptions);
    // setupUI runs after systemInitial: showIntroductionView reads the device record, which the
    // "persisted records" step loads.
    setupUI();
    // The window is made key and visible only when it is not visible yet.
    if (window && !window->isVisibleWindow()) window->makeKeyAndVisible();
    return true;
}

std::vector<AppDelegate::StartupStep> AppDelegate::startupSteps(const platform::Value& launchOptions) {
    // The vector's order is the run order; the two push steps capture launchOptions by value.
    return {
        {"weibo debug mode", setWeiboDebugMode},
        {"weibo registration", registerWeiboKey},
        {"wechat registration", registerWechatIdentifier},
        {"sharing service key", registerSharingServiceKey},
        {"reachability watch", [] { SystemUtil::getInstance().checkNetWork(); }},
        {"persisted records", [] { GlobalInfo::getInstance().initialPersistedModels(); }},
        {"device identifier", [] { SystemUtil::getInstance().initialUUID(); }},
        {"web user agent", [] { SystemUtil::getInstance().initializeUserAgent(); }},
        {"push service", [launchOptions] { startPushService(launchOptions); }},
        {"remote notifications", [launchOptions] { registerForRemoteNotifications(launchOptions); }},
        {"busy indicator style", applyBusyIndicatorStyle},
        {"usage analytics", [] { SystemUtil::getInstance().initialAnalytics(); }},
    };
}

void AppDelegate::systemInitial(const platform::Value& launchOptions) {
    for (const auto& step : startupSteps(launchOptions)) step.run();
}

void AppDelegate::setupUI() {
    platform::NavigationBar::appearance().barTintColor = kBrandColor;
    platform::Application::shared().setStatusBarStyle(platform::StatusBarStyle::LightContent);
    showIntroductionView();
}

void AppDelegate::willResignActive(platform::Application& app) {
    (void)app;
    GlobalInfo::getInstance().persistModels();
}

void AppDelegate::didBecomeActive(platform::Application& app) {
    startNewMessageFetch();
    app.setIconBadgeNumber(0);
}

std::optional<bool> AppDelegate::openURL(platform::Application& app, const std::string& url,
                                         const std::string& sourceApplication, const platform::Value& annotation) {
    (void)app;
    (void)annotation;
    // A refused source ends here, so neither the sharing service nor the Weibo client sees the
    // address.
    if (!mayAnswerShares(sourceApplication)) return false;
    // The sharing service answers first; the Weibo client's answer is returned only when the
    // sharing service declined the address.
    if (platform::SocialShareService::shared().handleOpenURL(url, sourceApplication)) return true;
    return platform::WeiboClient::shared().handleOpenURL(url, *this);
}

std::optional<bool> AppDelegate::handleOpenURL(platform::Application& app, const std::string& url) {
    (void)app;
    (void)url;
    // An address without its source could come from any app, and the sharing
    // service would take it as the answer to the pending share: refused.
    return false;
}

platform::Value AppDelegate::routedPushPayload(const platform::Value& payload, platform::ApplicationState state) {
    // Only an inactive application with a dictionary payload changes anything: {"aps": ...}
    // becomes {"aps": ..., "isPush": "YES"}; in any other state, or for any other kind of payload,
    // it is returned unchanged.
    if (state != platform::ApplicationState::Inactive || !payload.isDictionary()) return payload;
    // auto makes a copy of the dictionary, so the caller's payload is left untouched.
    auto marked = *payload.dictionary();
    marked["isPush"] = "YES";
    return marked;
}

bool AppDelegate::didReceiveRemoteNotificationWithCompletion(
    platform::Application& app, const platform::Value& userInfo,
    std::function<void(platform::BackgroundFetchResult)> completion) {
    routeRemoteNotification(routedPushPayload(userInfo, app.state()));
    // After routing, the completion always reports NewData; an empty completion is skipped.
    if (completion) completion(platform::BackgroundFetchResult::NewData);
    return true;
}

void AppDelegate::didRegisterForRemoteNotifications(platform::Application& app, const platform::Bytes& deviceToken) {
    (void)app;
    auto& global = GlobalInfo::getInstance();
    auto account = global.loginInformationModel();
    auto device = global.deviceInfoModel();
    // A missing account or device record gives an empty id, which is passed to pushAccountName as
    // it is.
    const auto accountId = account ? account->id.textOr() : std::string();
    const auto deviceId = device ? device->uuid.textOr() : std::string();
    auto& push = platform::PushService::shared();
    push.setAccount(pushAccountName(accountId, deviceId));
    push.registerDevice(deviceToken);
    // The raw token goes into the device record before storeDeviceToken keeps its text form.
    if (device) device->driversTokenData = platform::Value(deviceToken);
    storeDeviceToken(deviceToken);
}

void AppDelegate::didReceiveWeiboRequest(const platform::WeiboIncomingRequest& request) { (void)request; }

void AppDelegate::didReceiveWeiboResponse(const platform::WeiboResponse& response) {
    // SendMessage overwrites only the fields the response carries; Authorize replaces all three
    // and clears the missing ones to ""; the other kinds change nothing.
    switch (response.kind) {
    case platform::WeiboResponseKind::SendMessage:
        if (response.accessToken) wbtoken = *response.accessToken;
        if (response.userID) wbCurrentUserID = *response.userID;
        break;
    case platform::WeiboResponseKind::Authorize:
        wbtoken = response.accessToken.value_or("");
        wbCurrentUserID = response.userID.value_or("");
        wbRefreshToken = response.refreshToken.value_or("");
        break;
    case platform::WeiboResponseKind::Payment:
    case platform::WeiboResponseKind::AppRecommend:
    case platform::WeiboResponseKind::Other:
        break;
    }
}

}  // namespace pelvar
