#pragma once
// The outside sharing libraries for a test: keys of the tests' own in the
// settings, and the libraries registered with the keys in force as the
// application's start does.

#include "core/app_delegate_services.h"
#include "core/settings.h"

namespace pelvar::test_support {

// `settings` with the sharing libraries' keys (WeChat, QQ, Weibo and the
// sharing service).
inline Settings withSharingKeys(Settings settings) {
    settings.wechatAppId = "wx5566778899";
    settings.wechatAppSecret = "wechat-secret-value";
    settings.qqAppId = "1104563342";
    settings.qqAppKey = "qq-key-value";
    settings.weiboAppKey = "2045436852";
    settings.shareServiceKey = "share-service-key";
    return settings;
}

// Weibo and the sharing service registered with the current settings' keys.
inline void registerSharingLibraries() {
    registerWeiboKey();
    registerSharingServiceKey();
}

}  // namespace pelvar::test_support
