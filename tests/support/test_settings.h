#pragma once
// The tests' own settings: every key a settings file must hold, with values
// of the tests' own, and the two services at the given addresses (by default
// one where nothing listens); also as the JSON object of a settings file.

#include <string>

#include "core/settings.h"

namespace pelvar::test_support {

// The salt requests are signed with under these settings.
inline constexpr const char* kTestSalt = "Ab3$Zx9!Qw2#";

inline Settings testSettings(const std::string& account = "http://127.0.0.1:9",
                             const std::string& content = "http://127.0.0.1:9") {
    Settings settings;
    settings.accountService = account;
    settings.contentService = content;
    settings.signatureSalt = kTestSalt;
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

// The same settings as a settings file holds them (`pelvar --settings`).
inline platform::Dictionary testSettingsFile(const std::string& account = "http://127.0.0.1:9",
                                             const std::string& content = "http://127.0.0.1:9") {
    return *testSettings(account, content).toValue().dictionary();
}

}  // namespace pelvar::test_support
