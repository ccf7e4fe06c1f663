#pragma once
// The share-to-earn flow run by a screen in the first tab, against the
// stand-in services (a test sets the share replies it needs), with the
// outside sharing libraries set up as the application does.

#include <memory>
#include <string>

#include "core/global_info.h"
#include "core/login/login_view_controller.h"
#include "core/models/login_information_model.h"
#include "core/models/user_model.h"
#include "core/settings.h"
#include "core/share/share_manager.h"
#include "earn_fixture.h"
#include "earning/share_to_earn/red_packet_view.h"
#include "earning/share_to_earn/share_to_earn_flow.h"
#include "platform/kit/busy_indicator.h"
#include "platform/net/http_client.h"
#include "platform/runloop/background_queue.h"
#include "platform/sdk/social_share_service.h"
#include "platform/sdk/weibo_client.h"
#include "platform/ui/finger.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/view_query.h"
#include "resources/storyboards.h"
#include "tests/support/stand_in_services.h"

namespace pelvar::testing {

// A screen running the flow, as the feed does.
class SharingScreen : public platform::ViewController, public ShareManagerDelegate {
public:
    std::string typeName() const override { return "SharingScreen"; }
    void shareSuccessMethod() override {
        if (flow) flow->shareSuccessMethod();
    }
    std::shared_ptr<ShareToEarnFlow> flow;
};

inline constexpr const char* kShareInfoPath = "/api/article/share_info";
inline constexpr const char* kShareCallbackPath = "/api/article/share_callback";
inline constexpr const char* kShareInfoReply =
    R"({"code":"200","err_code":0,"status":"1","msg":"","data":{"title":"Spring tea","detail":"Picked at dawn",)"
    R"("link":"http://content.test/read/12?u=7","img":"http://content.test/img/12.jpg","id":"12"}})";

class ShareFlowTest : public EarnTest {
protected:
    void SetUp() override {
        EarnTest::SetUp();
        platform::Storyboard::unregisterAll();
        registerStoryboards();
        Settings settings = service.settings();
        settings.wechatAppId = "wx5566778899";
        settings.wechatAppSecret = "wechat-secret-value";
        settings.qqAppId = "1104563342";
        settings.qqAppKey = "qq-key-value";
        settings.weiboAppKey = "2045436852";
        settings.shareServiceKey = "share-service-key";
        Settings::setCurrent(settings);
        platform::WeiboClient::shared().registerApp(settings.weiboAppKey);
        platform::SocialShareService::shared().setAppKey(settings.shareServiceKey);
        GlobalInfo::getInstance().initialPersistedModels();

        screen = std::make_shared<SharingScreen>();
        screen->flow = ShareToEarnFlow::create(screen);
        showInTab(screen);
    }
    void TearDown() override {
        service.stop();
        platform::BackgroundQueue::shared().drain();
        platform::Storyboard::unregisterAll();
        EarnTest::TearDown();
    }

    static void logIn(const std::string& uid) {
        auto& global = GlobalInfo::getInstance();
        global.userModel()->isLogin = true;
        global.loginInformationModel()->id = uid;
    }
    // Taps the platform `name` in the open share sheet.
    void choose(const std::string& name) {
        advance(1);
        auto button = platform::findVisible(*window, name);
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(platform::Finger::tap(*button));
        settle();
    }
    // The sharing app answers the last share.
    static void confirmShare(int code = 200) {
        ASSERT_TRUE(platform::SocialShareService::shared().answerLastPost(code));
        settle();
    }
    static std::shared_ptr<RedPacketView> redPacket() {
        return std::dynamic_pointer_cast<RedPacketView>(popup().content());
    }
    bool tabBarHidden() const { return tabs->tabBar().isHidden(); }

    test_support::StandInServices service;
    std::shared_ptr<SharingScreen> screen;
};

}  // namespace pelvar::testing
