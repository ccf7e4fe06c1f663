/*
 * Drives the application from outside through shared singletons. Push payloads go through the
 * application object and the device token through the push registration. Activity changes go
 * through the application. Share answers become call-back addresses, built by the share service or
 * by the Weibo client, and are opened with receiveURL. answerShare chooses between those two
 * sharing paths by comparing the Weibo client's sent requests with a process-wide count of
 * answered ones, which InstanceRegistry sets back to zero when it resets.
 */
#include "app/system_commands.h"

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"
#include "platform/sdk/remote_notifications.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/weibo_client.h"
#include "platform/ui/application.h"

namespace pelvar::shell {
namespace {

bool isWechat(const std::string& platform) {
    return platform == platform::kSharePlatformWechatSession || platform == platform::kSharePlatformWechatTimeline;
}

// The bundle identifiers of the apps whose call-backs come back to us.
std::string sourceApplicationOf(const std::string& platform) { return isWechat(platform) ? "com.tencent.xin" : "com.tencent.mqq"; }

// How many of the Weibo client library's requests the Weibo app has answered.
size_t& weiboRequestsAnswered() {
    // Initialised on the first call, which also registers a reset with InstanceRegistry. The
    // registered lambda goes through this function again, by which time the static already exists.
    static size_t answered = [] {
        platform::InstanceRegistry::add([] { weiboRequestsAnswered() = 0; });
        return size_t{0};
    }();
    return answered;
}

// The Weibo app answers the last request sent to it through its call-back
// address, with the authorisation the request carried.
Outcome answerWeibo(ShareAnswer answer) {
    auto& weibo = platform::WeiboClient::shared();
    auto request = weibo.lastRequest();
    platform::WeiboResponse response;
    response.kind = platform::WeiboResponseKind::SendMessage;
    // Ok maps to the success status; any other answer maps to the user-cancel status.
    response.statusCode = answer == ShareAnswer::Ok ? platform::kWeiboStatusSuccess : platform::kWeiboStatusUserCancel;
    // The access token is copied only when the last request exists and carried a non-empty one;
    // otherwise the response goes out without it.
    if (request && !request->accessToken.empty()) response.accessToken = request->accessToken;
    std::string url = weibo.callbackURL(response);
    if (url.empty()) return Outcome::failed("the Weibo app cannot answer: the library was never registered");
    // Every request sent so far counts as answered before the address is delivered. A refused
    // delivery therefore still uses up these requests, and answerShare will not send the next
    // answer here for them.
    weiboRequestsAnswered() = weibo.sentRequests().size();
    if (!platform::Application::shared().receiveURL(url, "com.sina.weibo"))
        return Outcome::failed("the application did not take the Weibo app's answer");
    return Outcome::done(answer == ShareAnswer::Ok ? "the Weibo app confirmed the share"
                                                   : "the Weibo app answered that the share was cancelled");
}

}  // namespace


Outcome receivePush(const platform::Value& payload, bool tapped) {
    auto& app = platform::Application::shared();
    // Without a delegate the application has not been launched, so nothing is delivered.
    if (!app.delegate()) return Outcome::failed("the application is not running");
    if (!tapped) {
        // An untapped push is delivered in whatever state the application is in, with no state
        // change around it.
        app.receiveRemoteNotification(payload);
        return Outcome::done("a remote notification arrived");
    }
    // The user opens the notification from outside the application: it comes
    // back from the background, hears of the push while inactive, then
    // becomes active.
    if (app.state() == platform::ApplicationState::Active) app.enterBackground();
    // Coming from Active, the application was sent to the background just above, so a tap always
    // goes background, foreground, inactive notice, active, whatever the starting state.
    app.enterForeground();
    app.receiveRemoteNotification(payload);
    app.becomeActive();
    return Outcome::done("the user opened a remote notification; the application is active");
}

Outcome receiveDeviceToken(const platform::Bytes& token) {
    // deliverDeviceToken refuses when the application has not asked for remote notifications, and
    // that refusal becomes the failure.
    if (!platform::RemoteNotificationRegistration::shared().deliverDeviceToken(token))
        return Outcome::failed("the application has not registered for remote notifications");
    return Outcome::done("the system handed over the device token");
}

Outcome openUrl(const std::string& url, const std::optional<std::string>& sourceApplication) {
    auto& app = platform::Application::shared();
    if (!app.delegate()) return Outcome::failed("the application is not running");
    // A refused address is still reported as done; only a missing delegate counts as a failure.
    bool taken = app.receiveURL(url, sourceApplication);
    return Outcome::done(taken ? "the application took the address" : "the application did not take the address");
}

Outcome resignActive() {
    platform::Application::shared().resignActive();
    return Outcome::done("the application resigned active");
}

Outcome becomeActive() {
    platform::Application::shared().becomeActive();
    return Outcome::done("the application became active");
}

Outcome answerShare(ShareAnswer answer) {
    auto& service = platform::SocialShareService::shared();
    auto post = service.lastPost();
    // A pending post is answered first. Only when none is pending and the Weibo client has sent
    // more requests than have been answered does the answer go to answerWeibo. Example: three
    // requests sent, two answered, and the last post already answered leads to answerWeibo.
    bool postPending = post && !post->responseCode;
    if (!postPending && platform::WeiboClient::shared().sentRequests().size() > weiboRequestsAnswered())
        return answerWeibo(answer);
    if (!post) return Outcome::failed("nothing has been shared");
    if (post->responseCode) return Outcome::failed("the last share has been answered already");
    // An empty address means the share service built no call-back for that post's platform.
    std::string url = service.callbackURLForLastPost(answer == ShareAnswer::Ok);
    if (url.empty()) return Outcome::failed("the last share went to an app that cannot answer");
    // receiveURL's result is ignored here. Whether the answer was taken is judged below, by
    // whether the same post (same id) now has a response code.
    platform::Application::shared().receiveURL(url, sourceApplicationOf(post->platform));
    if (auto last = service.lastPost(); last && last->id == post->id && !last->responseCode)
        return Outcome::failed("the application did not take the sharing app's answer");
    return Outcome::done(std::string(isWechat(post->platform) ? "the WeChat app" : "the QQ app") +
                         (answer == ShareAnswer::Ok ? " confirmed the share (" : " answered that the share was cancelled (") +
                         post->platform + ")");
}

}  // namespace pelvar::shell
