// Registration of the outside libraries at start, with the keys of the
// settings file (no key is built into the code).

#include "core/app_delegate_services.h"
#include "core/settings.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/wechat_client.h"
#include "platform/sdk/weibo_client.h"

namespace pelvar {
namespace {

#ifdef NDEBUG
constexpr bool kWeiboDebugMode = false;
#else
constexpr bool kWeiboDebugMode = true;
#endif

}  // namespace

void setWeiboDebugMode() { platform::WeiboClient::shared().enableDebugMode(kWeiboDebugMode); }

void registerWeiboKey() { platform::WeiboClient::shared().registerApp(Settings::current().weiboAppKey); }

void registerWechatIdentifier() { platform::WechatClient::shared().registerApp(Settings::current().wechatAppId); }

void registerSharingServiceKey() {
    platform::SocialShareService::shared().setAppKey(Settings::current().shareServiceKey);
}

}  // namespace pelvar
