#pragma once
// Common set-up of the share tests: a fresh process state, settings with the
// outside libraries' keys, and a screen that records what it is told.

#include <gtest/gtest.h>

#include "core/settings.h"
#include "core/share/share_manager.h"
#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"
#include "platform/runloop/run_loop.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/weibo_client.h"

namespace pelvar::testing {

inline Settings shareTestSettings() {
    Settings settings;
    settings.accountService = "http://account.test:8080";
    settings.contentService = "http://content.test:8081";
    settings.wechatAppId = "wx5566778899";
    settings.wechatAppSecret = "wechat-secret-value";
    settings.qqAppId = "1104563342";
    settings.qqAppKey = "qq-key-value";
    settings.weiboAppKey = "2045436852";
    settings.shareServiceKey = "share-service-key";
    return settings;
}

// Records every shareSuccessMethod.
struct RecordingShareDelegate : ShareManagerDelegate {
    int successes = 0;
    void shareSuccessMethod() override { ++successes; }
};

class ShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::resetMainVirtual();
        platform::Sandbox::setDataDirectory(dataDirectory.path());
        freshProcess();
    }
    // A fresh process state after the start-up steps the share relies on.
    static void freshProcess() {
        platform::InstanceRegistry::resetAll();
        Settings::setCurrent(shareTestSettings());
        platform::WeiboClient::shared().registerApp(Settings::current().weiboAppKey);
        platform::SocialShareService::shared().setAppKey(Settings::current().shareServiceKey);
    }
    void TearDown() override { platform::InstanceRegistry::resetAll(); }

    platform::TemporaryDirectory dataDirectory{"pelvar-share"};

    static platform::Dictionary parameters() {
        return {{"title", "标题"}, {"content", "内容 100%"}, {"link", "http://content.test/a/1"},
                {"imgUrl", "http://content.test/img/1.jpg"}};
    }
};

}  // namespace pelvar::testing
