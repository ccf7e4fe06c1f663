/*
 * Routes a share down one of two paths by platform. shareForThis maps the display name to a
 * SharePlatform. Weibo goes to sendToWeibo, which builds a message with messageToShare and hands
 * it to the Weibo client. Every other platform goes to postThroughService, which sets the
 * social-sharing service up with app keys from the current settings and posts. The service's
 * answer comes back through the singleton to serviceAnswered, which tells whichever delegate is
 * stored at that moment.
 */
#include "core/share/share_manager.h"

#include <iostream>

#include "core/app_delegate.h"
#include "core/log_areas.h"
#include "core/settings.h"
#include "core/share/share_image.h"
#include "platform/base/instance_registry.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/weibo_client.h"

namespace pelvar {
namespace {

constexpr const char* kWeiboRedirectPath = "/statement/about";
constexpr const char* kWeiboScope = "all";
constexpr const char* kWeiboWebpageIdentifier = "identifier1";
// JPEG qualities on a 0..1 scale. The thumbnail for the installed Weibo app is compressed harder
// than the image sent otherwise.
constexpr double kWeiboThumbnailQuality = 0.05;
constexpr double kWeiboImageQuality = 0.1;

}  // namespace

// The reset lambda needs no capture because it names the function-local static directly.
// Registration runs once, on the first call.
ShareManager& ShareManager::getInstance() {
    static ShareManager instance;
    static const bool registered = [] {
        platform::InstanceRegistry::add([] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

// Drops only the delegate; the registry calls this when instances are reset.
void ShareManager::reset() { delegate_.reset(); }

void ShareManager::shareForThis(const std::string& platformName, const platform::Dictionary& parameters,
                                const std::shared_ptr<platform::ViewController>& presenter,
                                std::weak_ptr<ShareManagerDelegate> delegate) {
    // Each share replaces the stored delegate, so the latest caller is the one told of any
    // confirmation.
    delegate_ = std::move(delegate);
    shareForThis(platformName, parameters, presenter);
}

void ShareManager::shareForThis(const std::string& platformName, const platform::Dictionary& parameters,
                                const std::shared_ptr<platform::ViewController>& presenter) {
    auto platform = sharePlatformNamed(platformName);
    // An unknown display name returns silently, and the delegate just set stays in place.
    if (!platform) return;
    if (*platform == SharePlatform::Weibo)
        sendToWeibo(parameters);
    else
        postThroughService(*platform, ShareParameters::from(parameters), presenter);
}

void ShareManager::postThroughService(SharePlatform platform, const ShareParameters& parameters,
                                      const std::shared_ptr<platform::ViewController>& presenter) {
    const Settings& settings = Settings::current();
    auto& service = platform::SocialShareService::shared();
    std::string serviceName(*sharingServiceNameOf(platform));
    // Both WeChat platforms use the WeChat id and secret. Any other platform that reaches this
    // branch uses the QQ id and key.
    if (platform == SharePlatform::WechatSession || platform == SharePlatform::WechatTimeline)
        service.setWechat(settings.wechatAppId, settings.wechatAppSecret, parameters.link);
    else
        service.setQQ(settings.qqAppId, settings.qqAppKey, parameters.link);
    service.setTitle(serviceName, parameters.title);
    // The presenter is passed weakly. The callback goes through getInstance rather than capturing
    // this.
    service.postShare(serviceName, parameters.content, parameters.imgUrl, std::weak_ptr<const void>(presenter),
                      [](const platform::ShareResponse& response) {
                          ShareManager::getInstance().serviceAnswered(response.responseCode);
                      });
}

void ShareManager::serviceAnswered(int responseCode) {
    // Any code other than kShareResponseSuccess is dropped with no log and no delegate call.
    if (responseCode != platform::kShareResponseSuccess) return;
    platform::log::info(log_areas::share, "分享成功！");
    // The delegate in force now: a newer share's screen hears about an older confirmation.
    if (auto delegate = delegate_.lock()) delegate->shareSuccessMethod();
}

void ShareManager::sendToWeibo(const platform::Dictionary& parameters) {
    platform::WeiboSendMessageRequest request;
    request.authRequest.redirectURI = Settings::current().accountAddress(kWeiboRedirectPath);
    request.authRequest.scope = kWeiboScope;
    request.message = messageToShare(parameters);
    // The token of the last Weibo response, kept by the application delegate (may be empty).
    if (auto app = AppDelegate::current()) request.accessToken = app->wbtoken;
    platform::WeiboClient::shared().sendRequest(request);
}

platform::WeiboMessage ShareManager::messageToShare(const platform::Dictionary& parameters) {
    ShareParameters share = ShareParameters::from(parameters);
    platform::WeiboMessage message;
    // Content and link are joined with nothing between them.
    message.text = share.content + share.link;

    platform::WeiboWebpageObject webpage;
    webpage.objectID = kWeiboWebpageIdentifier;
    webpage.title = share.title;
    webpage.description = share.content;

    // This is the cached picture of imgUrl when the memory cache holds it, otherwise the
    // placeholder.
    platform::Image image = weiboShareImage(share.imgUrl);
    // With the app installed the share is a webpage object with a thumbnail; without it, a plain
    // image object. The message carries one of the two, never both.
    if (platform::WeiboClient::shared().isWeiboAppInstalled()) {
        webpage.thumbnailData = jpegDataOf(image, kWeiboThumbnailQuality);
        webpage.webpageUrl = ".";
        message.mediaObject = std::move(webpage);
    } else {
        message.imageObject = platform::WeiboImageObject{jpegDataOf(image, kWeiboImageQuality)};
    }
    return message;
}

}  // namespace pelvar
