// The profile page, opened from the "me" page's top row, the editors and
// the payout bindings behind its rows; all pushed without the tab bar.

#include "resources/profile_scenes.h"

#include "personal/bindings/bind_ali_pay_view_controller.h"
#include "personal/bindings/motify_ali_pay_view_controller.h"
#include "personal/bindings/motify_we_chat_view_controller.h"
#include "personal/bindings/not_verificate_wechat_controller.h"
#include "personal/profile/bind_phone_view_controller.h"
#include "personal/profile/motify_nick_name_view_controller.h"
#include "personal/profile/motify_password_view_controller.h"
#include "personal/profile/motify_phone_view_controller.h"
#include "personal/profile/motify_sex_view_controller.h"
#include "personal/profile/personal_information_view_controller.h"
#include "platform/ui/storyboard.h"

namespace pelvar {
namespace {

constexpr const char* kBoard = "Personal";

template <class Screen>
void registerPushed(const char* identifier, const char* source, const char* segue) {
    platform::Storyboard::registerScene(kBoard, identifier, [] {
        auto screen = std::make_shared<Screen>();
        screen->setHidesBottomBarWhenPushed(true);
        return screen;
    });
    platform::Storyboard::registerSegue(kBoard, source, segue, platform::SegueKind::Push,
                                        platform::Storyboard::scene(kBoard, identifier));
}

}  // namespace

void registerProfileScenes() {
    constexpr const char* profile = "PersonalInformationViewController";
    registerPushed<PersonalInformationViewController>(profile, "PersonalViewController", "GotoInformationIdentifier");
    registerPushed<MotifyNickNameViewController>("MotifyNickNameViewController", profile, "GotoNickNameIdentifier");
    registerPushed<MotifySexViewController>("MotifySexViewController", profile, "GotoMotifySexIdentifier");
    registerPushed<MotifyPasswordViewController>("MotifyPasswordViewController", profile,
                                                 "GotoMofityPasswordIdentifier");
    registerPushed<BindPhoneViewController>("BindPhoneViewController", profile, "GotoBindPhoneIdentifier");
    registerPushed<MotifyPhoneViewController>("MotifyPhoneViewController", "BindPhoneViewController",
                                              kGotoMotifyPhoneNumberSegue);
    // The payout bindings.
    registerPushed<MotifyWeChatViewController>("MotifyWeChatViewController", profile, "GotoMofityWeChatIdentifier");
    registerPushed<BindAliPayViewController>("BindAliPayViewController", profile, "GotoBindAliPayIdentifier");
    registerPushed<MotifyAliPayViewController>("MotifyAliPayViewController", profile, "GotoMofityAliPayIdentifier");
    platform::Storyboard::registerScreen<NotVerificateWechatController>("Income", "NotVerificateWechatController");
}

}  // namespace pelvar
