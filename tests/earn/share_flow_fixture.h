#pragma once
// The share-to-earn flow run by a screen in the first tab, against the
// stand-in services (a test sets the share replies it needs) with the demo
// account to log in, and the outside sharing libraries set up as the
// application does.

#include <memory>
#include <string>

#include "core/login/login_view_controller.h"
#include "core/settings.h"
#include "core/share/share_manager.h"
#include "earn_fixture.h"
#include "earning/share_to_earn/red_packet_view.h"
#include "earning/share_to_earn/share_to_earn_flow.h"
#include "platform/kit/busy_indicator.h"
#include "platform/sdk/social_share_service.h"
#include "platform/ui/finger.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/view_query.h"
#include "services/seed.h"
#include "tests/support/demo_login.h"
#include "tests/support/sharing_libraries.h"
#include "tests/support/stand_in_services.h"

namespace pelvar::testing {

// A screen running the flow, as the feed does.
class SharingScreen : public platform::ViewController, public ShareManagerDelegate {
public:
    void shareSuccessMethod() override {
        if (flow) flow->shareSuccessMethod();
    }
    std::shared_ptr<ShareToEarnFlow> flow;
};

// The demo account's id as the requests carry it.
inline const std::string kDemoUid = std::to_string(services::demo::kFirstUserId);

inline constexpr const char* kShareInfoPath = "/api/article/share_info";
inline constexpr const char* kShareCallbackPath = "/api/article/share_callback";
inline constexpr const char* kShareInfoReply =
    R"({"code":"200","err_code":0,"status":"1","msg":"","data":{"title":"Spring tea","detail":"Picked at dawn",)"
    R"("link":"http://content.test/read/12?u=7","img":"http://content.test/img/12.jpg","id":"12"}})";

class ShareFlowTest : public EarnTest {
protected:
    void SetUp() override {
        EarnTest::SetUp();
        Settings::setCurrent(test_support::withSharingKeys(service.settings()));
        test_support::registerSharingLibraries();

        screen = std::make_shared<SharingScreen>();
        screen->flow = ShareToEarnFlow::create(screen);
        showInTab(screen);
    }

    // The demo account logged in at the account service, as the login screen does.
    static void logIn() { ASSERT_TRUE(test_support::logInThroughTheService()); }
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
