// Every scene and segue the code names resolves, in the registered
// storyboards, to the screen of its class; an unknown one is logged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/login/login_view_controller.h"
#include "core/messages/message_screens.h"
#include "core/password_reset/foget_password_view_controller.h"
#include "core/register/register_view_controller.h"
#include "core/scene_names.h"
#include "core/tab_shell/main_tab_bar_controller.h"
#include "earning/feed/earn_money_view_controller.h"
#include "earning/income/income_index_controller.h"
#include "earning/ranking/income_range_controller.h"
#include "earning/sign_in/sign_view_controller.h"
#include "earning/withdrawal/not_verificate_alipay_controller.h"
#include "earning/withdrawal/verificate_alipay_controller.h"
#include "earning/withdrawal/verificated_wechat_controller.h"
#include "personal/bindings/bind_ali_pay_view_controller.h"
#include "personal/bindings/motify_ali_pay_view_controller.h"
#include "personal/bindings/motify_we_chat_view_controller.h"
#include "personal/bindings/not_verificate_wechat_controller.h"
#include "personal/chat/chat_view_controller.h"
#include "personal/invite/invite_friends_regulation_web_view_view_controller.h"
#include "personal/invite/invite_view_controller.h"
#include "personal/invited_friends/invite_friends_view_controller.h"
#include "personal/me/about_us_view_controller.h"
#include "personal/me/personal_view_controller.h"
#include "personal/notifications/message_notification_view_controller.h"
#include "personal/profile/bind_phone_view_controller.h"
#include "personal/profile/motify_nick_name_view_controller.h"
#include "personal/profile/motify_password_view_controller.h"
#include "personal/profile/motify_phone_view_controller.h"
#include "personal/profile/motify_sex_view_controller.h"
#include "personal/profile/personal_information_view_controller.h"
#include "personal/wake_friends/one_message_view_controller.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "tests/startup/startup_fixture.h"
#include "tests/support/log_capture.h"

namespace pelvar::testing {
namespace {

using platform::Storyboard;
using platform::ViewController;
using Screen = std::shared_ptr<ViewController>;
using ScreenCheck = std::function<bool(const Screen&)>;

// Passes when the screen's dynamic type is `Class` or derives from it. A null screen fails,
// because casting a null pointer gives null.
template <class Class>
ScreenCheck isA() {
    return [](const Screen& screen) { return std::dynamic_pointer_cast<Class>(screen) != nullptr; };
}

// A navigation screen whose one screen is a `Root`.
template <class Root>
ScreenCheck navigationOver() {
    // Size is checked before `front()`, so an empty stack fails without touching a missing
    // element. A stack of two fails even when its first screen is a `Root`.
    return [](const Screen& screen) {
        const auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(screen);
        return navigation && navigation->viewControllers().size() == 1 &&
               std::dynamic_pointer_cast<Root>(navigation->viewControllers().front());
    };
}

// Compares names by their text, not by pointer, so two `SceneName`s built from separate copies of
// the same strings are equal. Both fields must be non-null for `strcmp`.
bool same(const SceneName& a, const SceneName& b) {
    return std::strcmp(a.storyboard, b.storyboard) == 0 && std::strcmp(a.identifier, b.identifier) == 0;
}

// Pairs a scene name with the check that the screen made from it must pass.
struct SceneCase {
    SceneName scene;
    ScreenCheck is;
};

// A function-local static, built on the first call and shared by both tests. Order does not
// matter, because each lookup is by name. Navigation scenes are checked for exactly one root of
// the class; every other scene is checked for the class itself.
const std::vector<SceneCase>& sceneCases() {
    static const std::vector<SceneCase> cases{
        {kMainTabbarScene, isA<MainTabBarController>()},
        {kEarnMoneyRootNavigationScene, navigationOver<EarnMoneyViewController>()},
        {kEarnMoneyScene, isA<EarnMoneyViewController>()},
        {kIncomeRootNavigationScene, navigationOver<IncomeIndexController>()},
        {kIncomeIndexScene, isA<IncomeIndexController>()},
        {kIncomeRangeScene, isA<IncomeRangeController>()},
        {kVerificatedWechatScene, isA<VerificatedWechatController>()},
        {kNotVerificateWechatScene, isA<NotVerificateWechatController>()},
        {kVerificateAlipayScene, isA<VerificateAlipayController>()},
        {kNotVerificateAlipayScene, isA<NotVerificateAlipayController>()},
        {kInviteNavigationScene, navigationOver<InviteViewController>()},
        {kInviteScene, isA<InviteViewController>()},
        {kInviteFriendsRegulationWebViewScene, isA<InviteFriendsRegulationWebViewViewController>()},
        {kInviteFriendsScene, isA<InviteFriendsViewController>()},
        {kOneMessageScene, isA<OneMessageViewController>()},
        {kMeNavigationScene, navigationOver<PersonalViewController>()},
        {kPersonalScene, isA<PersonalViewController>()},
        {kAboutUsScene, isA<AboutUsViewController>()},
        {kMessageNotificationScene, isA<MessageNotificationViewController>()},
        {kChatScene, isA<ChatViewController>()},
        {kSignScene, isA<SignViewController>()},
        {kLoginNavigationScene, navigationOver<LoginViewController>()},
        {kLoginScene, isA<LoginViewController>()},
        {kRegisterNavigationScene, navigationOver<RegisterViewController>()},
        {kRegisterScene, isA<RegisterViewController>()},
        {kPersonalInformationScene, isA<PersonalInformationViewController>()},
        {kMotifyNickNameScene, isA<MotifyNickNameViewController>()},
        {kMotifySexScene, isA<MotifySexViewController>()},
        {kMotifyPasswordScene, isA<MotifyPasswordViewController>()},
        {kBindPhoneScene, isA<BindPhoneViewController>()},
        {kMotifyPhoneScene, isA<MotifyPhoneViewController>()},
        {kMotifyWeChatScene, isA<MotifyWeChatViewController>()},
        {kBindAliPayScene, isA<BindAliPayViewController>()},
        {kMotifyAliPayScene, isA<MotifyAliPayViewController>()},
    };
    return cases;
}

// A segue identifier, the scene made as its source, and the check its destination must pass.
struct SegueCase {
    const char* segue;
    SceneName source;
    ScreenCheck opens;
};

// Unlike the other 14 segues, `kGotoRegisterSegue` must open a navigation screen over a
// `RegisterViewController`, not the bare screen.
const std::vector<SegueCase>& segueCases() {
    static const std::vector<SegueCase> cases{
        {kGotoInformationSegue, kPersonalScene, isA<PersonalInformationViewController>()},
        {kGotoNotificationSegue, kPersonalScene, isA<MessageNotificationViewController>()},
        {kGotoChatSegue, kPersonalScene, isA<ChatViewController>()},
        {kGotoSignSegue, kPersonalScene, isA<SignViewController>()},
        {kGotoAboutUsSegue, kPersonalScene, isA<AboutUsViewController>()},
        {kGotoRegisterSegue, kLoginScene, navigationOver<RegisterViewController>()},
        {kGotoForgetPasswordSegue, kLoginScene, isA<FogetPasswordViewController>()},
        {kGotoNickNameSegue, kPersonalInformationScene, isA<MotifyNickNameViewController>()},
        {kGotoMotifySexSegue, kPersonalInformationScene, isA<MotifySexViewController>()},
        {kGotoMofityPasswordSegue, kPersonalInformationScene, isA<MotifyPasswordViewController>()},
        {kGotoBindPhoneSegue, kPersonalInformationScene, isA<BindPhoneViewController>()},
        {kGotoMofityWeChatSegue, kPersonalInformationScene, isA<MotifyWeChatViewController>()},
        {kGotoBindAliPaySegue, kPersonalInformationScene, isA<BindAliPayViewController>()},
        {kGotoMofityAliPaySegue, kPersonalInformationScene, isA<MotifyAliPayViewController>()},
        {kGotoMotifyPhoneNumberSegue, kBindPhoneScene, isA<MotifyPhoneViewController>()},
    };
    return cases;
}

using StoryboardScenesTest = StartupTest;

// Instantiates every scene in `kAllScenes` and checks the screen's class, storyboard name and
// identifier. Any warning logged along the way fails the test.
TEST_F(StoryboardScenesTest, EverySceneIsItsClass) {
    const test_support::LogCapture log(platform::log::Level::warning);
    // Together with the lookup below, the count ties the table to the list: a scene added to
    // `kAllScenes` makes 35 against 34, and the test stops before instantiating anything.
    ASSERT_EQ(sceneCases().size(), std::size(kAllScenes)) << "a scene of the list without its class here, or gone";
    for (const auto& scene : kAllScenes) {
        // Used only in failure messages, in the form "storyboard/identifier".
        const std::string name = std::string(scene.storyboard) + "/" + scene.identifier;
        const auto expected = std::find_if(sceneCases().begin(), sceneCases().end(),
                                           [&](const SceneCase& c) { return same(c.scene, scene); });
        // `continue` rather than an assertion, so one run reports every scene without a case.
        if (expected == sceneCases().end()) {
            ADD_FAILURE() << name << " has no class in this test";
            continue;
        }
        const auto screen = Storyboard::instantiateScene(scene);
        // Fatal, since the lines below dereference `screen`.
        ASSERT_TRUE(screen) << name;
        EXPECT_TRUE(expected->is(screen)) << name << " made a " << screen->typeName();
        // The screen must carry back the storyboard and identifier it was made from, not only have
        // the right class.
        EXPECT_EQ(screen->storyboardName(), scene.storyboard) << name;
        EXPECT_EQ(screen->storyboardIdentifier(), scene.identifier) << name;
    }
    // gtest streams the message only when the expectation fails, so `front()` is called only when
    // at least one line was captured.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().message;
}

// For each of the 15 segues, a fresh source scene is made, the segue is built from it, and its
// destination is checked. Warnings are caught as in the scene test.
TEST_F(StoryboardScenesTest, EverySegueOpensItsScreen) {
    const test_support::LogCapture log(platform::log::Level::warning);
    ASSERT_EQ(segueCases().size(), std::size(kAllSegues)) << "a segue of the list without its screen here, or gone";
    for (const char* segue : kAllSegues) {
        const auto expected = std::find_if(segueCases().begin(), segueCases().end(),
                                           [&](const SegueCase& c) { return std::strcmp(c.segue, segue) == 0; });
        if (expected == segueCases().end()) {
            ADD_FAILURE() << segue << " has no source and screen in this test";
            continue;
        }
        // The source comes from the case, not from the segue name, so a segue is tried only from
        // the scene this table assigns it.
        const auto source = Storyboard::instantiateScene(expected->source);
        ASSERT_TRUE(source) << segue;
        const auto made = Storyboard::makeSegue(source, segue);
        // A null segue stops the test before its destination is dereferenced.
        ASSERT_TRUE(made) << segue;
        EXPECT_TRUE(expected->opens(made->destinationViewController()))
            << segue << " opened a " << made->destinationViewController()->typeName();
    }
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().message;
}

// An identifier with no scene in the Personal storyboard still yields a screen. It is a plain
// `ViewController` carrying the requested storyboard and identifier, titled with the identifier.
TEST_F(StoryboardScenesTest, AnUnknownSceneIsLoggedAndStoodInFor) {
    const SceneName unknown{kPersonalStoryboard, "ChatViewControler"};
    // This capture has no level given, unlike the warning-level ones above. The test expects
    // exactly one captured line, at error level.
    const test_support::LogCapture log;
    const auto standIn = instantiateMessageScreen(unknown);
    ASSERT_TRUE(standIn);
    EXPECT_EQ(standIn->typeName(), "ViewController");
    EXPECT_EQ(standIn->storyboardName(), kPersonalStoryboard);
    EXPECT_EQ(standIn->storyboardIdentifier(), unknown.identifier);
    EXPECT_EQ(standIn->title(), unknown.identifier);
    // The lines are copied once, so the count and the checked entry come from the same snapshot.
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, platform::log::Level::error);
    // The message quotes the identifier first and the storyboard second; here the storyboard
    // constant reads 'Personal'.
    EXPECT_EQ(lines[0].message, "No scene 'ChatViewControler' in storyboard 'Personal'");
}

}  // namespace
}  // namespace pelvar::testing
