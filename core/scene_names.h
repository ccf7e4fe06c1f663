#pragma once
// The storyboards, their scenes and the segues between them, each named once.
// resources/ registers every scene and segue under these names, and every
// screen that opens another asks for it by the same name, so a name typed
// wrong does not compile. The texts are the storyboards' own. A new scene or
// segue goes into its list at the end too: a test walks the lists.

#include "platform/ui/scene_name.h"

namespace pelvar {

using platform::SceneName;

// The storyboards.
inline constexpr const char* kMainStoryboard = "Main";
inline constexpr const char* kEarnMoneyStoryboard = "EarnMoney";
inline constexpr const char* kIncomeStoryboard = "Income";
inline constexpr const char* kInviteStoryboard = "Invite";
inline constexpr const char* kPersonalStoryboard = "Personal";

// "Main": the tab bar, the initial screen.
inline constexpr SceneName kMainTabbarScene{kMainStoryboard, "MainTabbarController"};

// "EarnMoney": the feed tab.
inline constexpr SceneName kEarnMoneyRootNavigationScene{kEarnMoneyStoryboard, "EarnMoneyRootNavigationController"};
inline constexpr SceneName kEarnMoneyScene{kEarnMoneyStoryboard, "EarnMoneyViewController"};

// "Income": the income tab, the ranking and the withdrawal accounts.
inline constexpr SceneName kIncomeRootNavigationScene{kIncomeStoryboard, "IncomeRootNavigationController"};
inline constexpr SceneName kIncomeIndexScene{kIncomeStoryboard, "IncomeIndexController"};
inline constexpr SceneName kIncomeRangeScene{kIncomeStoryboard, "IncomeRangeController"};
inline constexpr SceneName kVerificatedWechatScene{kIncomeStoryboard, "VerificatedWechatController"};
inline constexpr SceneName kNotVerificateWechatScene{kIncomeStoryboard, "NotVerificateWechatController"};
inline constexpr SceneName kVerificateAlipayScene{kIncomeStoryboard, "VerificateAlipayController"};
inline constexpr SceneName kNotVerificateAlipayScene{kIncomeStoryboard, "NotVerificateAlipayController"};

// "Invite": the invitation tab and the invited friends.
inline constexpr SceneName kInviteNavigationScene{kInviteStoryboard, "InviteNavigationController"};
inline constexpr SceneName kInviteScene{kInviteStoryboard, "InviteViewController"};
inline constexpr SceneName kInviteFriendsRegulationWebViewScene{kInviteStoryboard,
                                                                "InviteFriendsRegulationWebViewViewController"};
inline constexpr SceneName kInviteFriendsScene{kInviteStoryboard, "InviteFriendsViewController"};
inline constexpr SceneName kOneMessageScene{kInviteStoryboard, "OneMessageViewController"};

// "Personal": the "me" tab, the account's screens, the login and registration.
inline constexpr SceneName kMeNavigationScene{kPersonalStoryboard, "MeNavigationController"};
inline constexpr SceneName kPersonalScene{kPersonalStoryboard, "PersonalViewController"};
inline constexpr SceneName kAboutUsScene{kPersonalStoryboard, "AboutUsViewController"};
inline constexpr SceneName kMessageNotificationScene{kPersonalStoryboard, "MessageNotificationViewController"};
inline constexpr SceneName kChatScene{kPersonalStoryboard, "ChatViewController"};
inline constexpr SceneName kSignScene{kPersonalStoryboard, "SignViewController"};
inline constexpr SceneName kLoginNavigationScene{kPersonalStoryboard, "LoginNavigationController"};
inline constexpr SceneName kLoginScene{kPersonalStoryboard, "LoginViewController"};
inline constexpr SceneName kRegisterNavigationScene{kPersonalStoryboard, "RegisterNavigationController"};
inline constexpr SceneName kRegisterScene{kPersonalStoryboard, "RegisterViewController"};
inline constexpr SceneName kPersonalInformationScene{kPersonalStoryboard, "PersonalInformationViewController"};
inline constexpr SceneName kMotifyNickNameScene{kPersonalStoryboard, "MotifyNickNameViewController"};
inline constexpr SceneName kMotifySexScene{kPersonalStoryboard, "MotifySexViewController"};
inline constexpr SceneName kMotifyPasswordScene{kPersonalStoryboard, "MotifyPasswordViewController"};
inline constexpr SceneName kBindPhoneScene{kPersonalStoryboard, "BindPhoneViewController"};
inline constexpr SceneName kMotifyPhoneScene{kPersonalStoryboard, "MotifyPhoneViewController"};
inline constexpr SceneName kMotifyWeChatScene{kPersonalStoryboard, "MotifyWeChatViewController"};
inline constexpr SceneName kBindAliPayScene{kPersonalStoryboard, "BindAliPayViewController"};
inline constexpr SceneName kMotifyAliPayScene{kPersonalStoryboard, "MotifyAliPayViewController"};

// Segues of "Personal". From the "me" page:
inline constexpr const char* kGotoInformationSegue = "GotoInformationIdentifier";
inline constexpr const char* kGotoNotificationSegue = "GotoNotificationIdentifier";
inline constexpr const char* kGotoChatSegue = "GotoChatIdentifier";
inline constexpr const char* kGotoSignSegue = "GotoSignIdentifier";
inline constexpr const char* kGotoAboutUsSegue = "GotoAboutUsIdentifier";
// From the login:
inline constexpr const char* kGotoRegisterSegue = "GotoRegisterIdentifier";
inline constexpr const char* kGotoForgetPasswordSegue = "GotoForgetPasswordIdentifier";
// From the profile page:
inline constexpr const char* kGotoNickNameSegue = "GotoNickNameIdentifier";
inline constexpr const char* kGotoMotifySexSegue = "GotoMotifySexIdentifier";
inline constexpr const char* kGotoMofityPasswordSegue = "GotoMofityPasswordIdentifier";
inline constexpr const char* kGotoBindPhoneSegue = "GotoBindPhoneIdentifier";
inline constexpr const char* kGotoMofityWeChatSegue = "GotoMofityWeChatIdentifier";
inline constexpr const char* kGotoBindAliPaySegue = "GotoBindAliPayIdentifier";
inline constexpr const char* kGotoMofityAliPaySegue = "GotoMofityAliPayIdentifier";
// From the phone binding:
inline constexpr const char* kGotoMotifyPhoneNumberSegue = "GotoMotifyPhoneNumber";

// Every scene and every segue above.
inline constexpr SceneName kAllScenes[] = {
    kMainTabbarScene,
    kEarnMoneyRootNavigationScene, kEarnMoneyScene,
    kIncomeRootNavigationScene, kIncomeIndexScene, kIncomeRangeScene, kVerificatedWechatScene,
    kNotVerificateWechatScene, kVerificateAlipayScene, kNotVerificateAlipayScene,
    kInviteNavigationScene, kInviteScene, kInviteFriendsRegulationWebViewScene, kInviteFriendsScene, kOneMessageScene,
    kMeNavigationScene, kPersonalScene, kAboutUsScene, kMessageNotificationScene, kChatScene, kSignScene,
    kLoginNavigationScene, kLoginScene, kRegisterNavigationScene, kRegisterScene, kPersonalInformationScene,
    kMotifyNickNameScene, kMotifySexScene, kMotifyPasswordScene, kBindPhoneScene, kMotifyPhoneScene,
    kMotifyWeChatScene, kBindAliPayScene, kMotifyAliPayScene,
};
inline constexpr const char* kAllSegues[] = {
    kGotoInformationSegue, kGotoNotificationSegue, kGotoChatSegue, kGotoSignSegue, kGotoAboutUsSegue,
    kGotoRegisterSegue, kGotoForgetPasswordSegue,
    kGotoNickNameSegue, kGotoMotifySexSegue, kGotoMofityPasswordSegue, kGotoBindPhoneSegue,
    kGotoMofityWeChatSegue, kGotoBindAliPaySegue, kGotoMofityAliPaySegue,
    kGotoMotifyPhoneNumberSegue,
};

}  // namespace pelvar
