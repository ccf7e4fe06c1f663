// The profile page, opened from the "me" page's top row, the editors and
// the payout bindings behind its rows; all pushed without the tab bar.

#include "resources/profile_scenes.h"

#include "core/scene_names.h"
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

// Registers a scene whose instances hide the tab bar when pushed, and a push segue from `source`
// that builds that scene by name.
template <class Screen>
void registerPushed(const SceneName& scene, const SceneName& source, const char* segue) {
    platform::Storyboard::registerScene(scene, [] {
        auto screen = std::make_shared<Screen>();
        screen->setHidesBottomBarWhenPushed(true);
        return screen;
    });
    platform::Storyboard::registerSegue(source, segue, platform::SegueKind::Push, platform::Storyboard::scene(scene));
}

}  // namespace

// The profile page is pushed from the me page and is the source of most editors; the phone editor
// hangs off the bind-phone page instead.
void registerProfileScenes() {
    const SceneName profile = kPersonalInformationScene;
    registerPushed<PersonalInformationViewController>(profile, kPersonalScene, kGotoInformationSegue);
    registerPushed<MotifyNickNameViewController>(kMotifyNickNameScene, profile, kGotoNickNameSegue);
    registerPushed<MotifySexViewController>(kMotifySexScene, profile, kGotoMotifySexSegue);
    registerPushed<MotifyPasswordViewController>(kMotifyPasswordScene, profile, kGotoMofityPasswordSegue);
    registerPushed<BindPhoneViewController>(kBindPhoneScene, profile, kGotoBindPhoneSegue);
    // Example: kMotifyPhoneScene is reached only through kBindPhoneScene's segue, never directly
    // from the profile page.
    registerPushed<MotifyPhoneViewController>(kMotifyPhoneScene, kBindPhoneScene, kGotoMotifyPhoneNumberSegue);
    // The payout bindings.
    registerPushed<MotifyWeChatViewController>(kMotifyWeChatScene, profile, kGotoMofityWeChatSegue);
    registerPushed<BindAliPayViewController>(kBindAliPayScene, profile, kGotoBindAliPaySegue);
    registerPushed<MotifyAliPayViewController>(kMotifyAliPayScene, profile, kGotoMofityAliPaySegue);
    // Registered as a plain screen: no segue leads to it here and its instances keep the tab bar
    // flag unchanged.
    platform::Storyboard::registerScreen<NotVerificateWechatController>(kNotVerificateWechatScene);
}

}  // namespace pelvar
