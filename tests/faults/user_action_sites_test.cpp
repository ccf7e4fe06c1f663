// Every site in the screens that sends a user's action (a request that
// changes something on the services or sends something to someone), driven
// from its screen with the device shell's commands while the services hold
// the first request back: a second tap, after another request's error has
// ended the busy indicator, sends nothing and changes nothing on the screen;
// the screen left and opened again sends nothing either; once the reply has
// come, the action is free again. Every action of the list has a row.
//
// Beside the table: a reply whose screen is no longer showing opens no share
// sheet over another tab; in the sex editor the last choice wins, and where
// the last choice fails, the earlier one the services applied stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/global_info.h"
#include "core/models/login_information_model.h"
#include "core/models/personal_information_model.h"
#include "core/user_action.h"
#include "platform/kit/busy_indicator.h"
#include "platform/runloop/run_loop.h"
#include "tests/faults/shell_app_fixture.h"
#include "tests/support/loop_waits.h"

namespace pelvar {
namespace {

using namespace shell_testing;

// One action's site: `setup` reaches the screen ready for the tap (every
// line must work); `tap` is the finger's action that sends (the first time,
// every line must work); `reopen` leaves the screen and comes back to it
// ready for the tap again; after the held reply came, `again` (when given)
// sends the action once more. `sentInTheEnd` counts the requests of `path`
// after all that. `subject`: what the action is about, for one that may be
// under way about several things at once.
struct ActionSite {
    UserAction action;
    std::string path;
    Lines setup;
    Lines tap;
    Lines reopen;
    Lines again = {};
    std::size_t sentInTheEnd = 1;
    std::string subject = {};
};

void PrintTo(const ActionSite& site, std::ostream* out) { *out << userActionName(site.action); }

std::string siteName(const ::testing::TestParamInfo<ActionSite>& info) { return userActionName(info.param.action); }

const Lines kProfile = kLogIn + Lines{"tab 3", "tap 13800000001"};
const Lines kRegistration = kSkipGuide + Lines{"tab 1", "tap 注册", "type thePhoneLabel 13912345678"};
const Lines kPasswordReset = kSkipGuide + Lines{"tab 2", "tap 忘记密码", "type thePhoneLabel 13800000002"};
const Lines kPhoneEditor = {"tap 更换手机号", "type thePhoneLabel 13912345679"};
const Lines kPasswordEditor = {"tap 修改密码", "type theOldPasswordTextField 123456",
                               "type theNewPasswordTextField abcdef", "type theComfirmPasswordTextField abcdef"};
const Lines kAlipayEditor = {"tap 支付宝", "type thePhoneLabel pay@example.com", "type theNameLabel 王小明"};
const Lines kWithdrawalForm = {"tap 我要提现", "alert 微信红包提现", "tap choseTextFile", "tap 完成"};
// The invitation QR code saved to the album: a picture to send.
const Lines kPictureInAlbum = kLogIn + Lines{"tab 2", "longpress twoCodeImageView", "alert 确定", "alert 确定"};

const std::vector<ActionSite>& actionSites() {
    static const std::vector<ActionSite> all = {
        {UserAction::login, "/api/user/login",
         kSkipGuide + Lines{"tab 3", "tap 登录/注册", "type thePhoneLabel 13800000001", "type thePasswordLabel 123456"},
         {"tap clickLoginButton:"},
         {"back", "tap 登录/注册", "type thePhoneLabel 13800000001", "type thePasswordLabel 123456"}},
        {UserAction::registrationCode, "/api/user/get_code", kRegistration, {"tap 获取验证码"},
         {"tap clickBackButton:", "tap 注册", "type thePhoneLabel 13912345678"},
         {"tap clickBackButton:", "tap 注册", "type thePhoneLabel 13912345678", "tap 获取验证码"}, 2},
        {UserAction::registration, "/api/user/do_reg",
         kRegistration + Lines{"tap 获取验证码", "type theVerifyLabel 666666", "type thePasswordLabel newcomer1"},
         {"tap clickRegisterButton:"},
         {"tap clickBackButton:", "tap 注册", "type thePhoneLabel 13912345678", "type theVerifyLabel 666666",
          "type thePasswordLabel newcomer1"}},
        {UserAction::resetCode, "/api/user/get_code", kPasswordReset, {"tap 获取验证码"},
         {"tap clickBackButton:", "tap 忘记密码", "type thePhoneLabel 13800000002"}},
        {UserAction::passwordReset, "/api/user/reset_pwd",
         kPasswordReset + Lines{"tap 获取验证码", "type theVerifyLabel 666666", "type thePasswordLabel fresh-pass",
                                "type theRePasswordLabel fresh-pass"},
         {"tap clickReSetPassword:"},
         {"tap clickBackButton:", "tap 忘记密码", "type theVerifyLabel 666666", "type thePasswordLabel fresh-pass",
          "type theRePasswordLabel fresh-pass"}},
        {UserAction::phoneCode, "/api/user/get_code", kProfile + Lines{"tap 手机号"} + kPhoneEditor, {"tap 获取验证码"},
         Lines{"back"} + kPhoneEditor, Lines{"back"} + kPhoneEditor + Lines{"tap 获取验证码"}, 2},
        {UserAction::phoneRebinding, "/api/user/rebind",
         kProfile + Lines{"tap 手机号"} + kPhoneEditor + Lines{"tap 获取验证码", "type theVerifyLabel 666666"},
         {"tap clickSaveButton:"}, Lines{"back"} + kPhoneEditor + Lines{"type theVerifyLabel 666666"}},
        {UserAction::passwordChange, "/api/user/update_pwd", kProfile + kPasswordEditor, {"tap 确认修改"},
         Lines{"back"} + kPasswordEditor},
        {UserAction::nicknameSave, "/api/user/update_userinfo", kProfile + Lines{"tap 昵称", "type theNicknameLabel 大明"},
         {"tap clickSaveButton:"}, {"back", "tap 昵称", "type theNicknameLabel 大明"}},
        // The last choice wins: made while one is under way, it waits, and
        // goes once that one has its answer.
        {UserAction::sexSave, "/api/user/update_userinfo", kProfile + Lines{"tap 性别"}, {"tap 女"},
         {"back", "tap 性别"}, {}, 2},
        {UserAction::avatarUpload, "/api/user/upload_face", kProfile, {"tap 头像", "alert 拍照", "pick camera"},
         {"back", "tap 13800000001"}},
        {UserAction::wechatUnbinding, "/api/user/unbind_wechat", kProfile + Lines{"tap 微信"}, {"tap 解除绑定"},
         {"back", "tap 微信"}},
        {UserAction::alipayBinding, "/api/user/bind_alipay", kProfile + kAlipayEditor, {"tap 绑定"},
         Lines{"back"} + kAlipayEditor, {}, 2},
        {UserAction::chatText, "/api/chat/send_text", kLogIn + Lines{"tab 3", "tap 联系客服", "type textF 提现多久到账"},
         {"tap send:"}, {"back", "tap 联系客服", "type textF 提现多久到账"}, {"type textF 还有一句", "tap send:"}, 2},
        {UserAction::chatPicture, "/api/chat/send_img", kPictureInAlbum + Lines{"tab 3", "tap 联系客服"},
         {"tap picture:", "pick 1"}, {"back", "tap 联系客服"}, {"tap picture:", "pick 1"}, 2},
        {UserAction::feedbackText, "/api/chat/feedback",
         kSkipGuide + Lines{"tab 3", "tap 意见反馈", "type textF 希望多一些科技文章"}, {"tap send:"},
         {"back", "tap 意见反馈", "type textF 希望多一些科技文章"}, {"type textF 还有一条", "tap send:"}, 2},
        {UserAction::feedbackPicture, "/api/chat/feedback", kPictureInAlbum + Lines{"tab 3", "tap 意见反馈"},
         {"tap picture:", "pick 1"}, {"back", "tap 意见反馈"}, {"tap picture:", "pick 1"}, 2},
        {UserAction::wakeFriends, "/api/msg/wake", kLogIn + Lines{"tab 2", "tap btnInviteFriends:", "tap 唤醒好友"},
         {"tap 发送"}, {"back", "tap 唤醒好友"}, {"tap 发送"}, 2},
        {UserAction::articleShare, "/api/article/share_info", kLogIn + Lines{"tab 0"}, {"tap ShareBtn"},
         {"tab 1", "tab 0"}},
        {UserAction::shareCallback, "/api/article/share_callback", kLogIn + Lines{"tab 0", "tap ShareBtn", "tap 微信朋友圈"},
         {"share ok"}, {"tap ShareBtn", "tap 微信朋友圈"}, {}, 1, "1 of 10001"},
        {UserAction::invitationShare, "/api/common/share", kLogIn + Lines{"tab 2"}, {"tap shareBtn:"},
         {"tab 3", "tab 2"}},
        {UserAction::signIn, "/api/sign", kLogIn + Lines{"tab 3", "tap clickSignButton"}, {"tap signButton:"},
         {"back", "tap clickSignButton"}},
        {UserAction::withdrawal, "/api/income/apply", kLogIn + Lines{"tab 1"} + kWithdrawalForm, {"tap 申请提现"},
         Lines{"back"} + kWithdrawalForm},
    };
    return all;
}

class ActionSites : public ShellAppTest, public ::testing::WithParamInterface<ActionSite> {
protected:
    std::size_t sent(const std::string& path) { return control().requests(path).size(); }
    // Another request's error takes the busy indicator's place and ends it,
    // letting touches through while the action is under way.
    static void anotherRequestsError() { platform::BusyIndicator::shared().dismiss(); }
};

TEST_P(ActionSites, SentOnceWhileUnderWay) {
    const ActionSite& site = GetParam();
    launch();
    ASSERT_NO_FATAL_FAILURE(runAll(site.setup));
    control().clearRequests();
    control().setFault(site.path, services::Fault::hold(1));
    ASSERT_NO_FATAL_FAILURE(runAll(site.tap));
    ASSERT_TRUE(test_support::runUntilHeld(control(), site.path));
    EXPECT_TRUE(UserActions::isUnderWay(site.action, site.subject));

    anotherRequestsError();
    const std::string screen = device_->screen();
    runWhileOffered(site.tap);
    test_support::settleBesideHeld();
    EXPECT_EQ(sent(site.path), 1u) << "a second tap sent again";
    EXPECT_EQ(device_->screen(), screen) << "the refused tap showed something";

    anotherRequestsError();
    ASSERT_NO_FATAL_FAILURE(runAll(site.reopen));
    runWhileOffered(site.tap);
    test_support::settleBesideHeld();
    EXPECT_EQ(sent(site.path), 1u) << "the screen opened again sent again";

    control().releaseHeld(site.path);
    shell::settleApplication();
    platform::RunLoop::main().advance(2);
    shell::settleApplication();
    EXPECT_FALSE(UserActions::isUnderWay(site.action, site.subject));
    runWhileOffered(site.again);
    shell::settleApplication();
    EXPECT_EQ(sent(site.path), site.sentInTheEnd);
}

// No instance prefix: the action names each test (ActionSites.SentOnceWhileUnderWay/withdrawal).
INSTANTIATE_TEST_SUITE_P(, ActionSites, ::testing::ValuesIn(actionSites()), siteName);

TEST(UserActionSiteTable, EveryActionHasARow) {
    for (UserAction action : allUserActions()) {
        const bool found = std::ranges::any_of(actionSites(), [action](const auto& site) { return site.action == action; });
        EXPECT_TRUE(found) << userActionName(action) << " has no row in the table of action sites";
    }
}

class ActionReplies : public ShellAppTest {};

// The share information came after the user moved to the income tab: no
// share sheet there, none on the feed when the user comes back, and the tab
// bar stays.
TEST_F(ActionReplies, ShareSheetOnlyOverTheScreenThatAsked) {
    launch();
    ASSERT_NO_FATAL_FAILURE(runAll(kLogIn + Lines{"tab 0"}));
    control().setFault("/api/article/share_info", services::Fault::hold(1));
    ASSERT_NO_FATAL_FAILURE(runAll({"tap ShareBtn"}));
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/article/share_info"));
    platform::BusyIndicator::shared().dismiss();
    ASSERT_NO_FATAL_FAILURE(runAll({"tab 1"}));
    control().releaseHeld("/api/article/share_info");
    shell::settleApplication();
    EXPECT_TRUE(run("expect-not 分享到")) << lastError_;
    EXPECT_TRUE(run("expect *收入*")) << lastError_;
    ASSERT_NO_FATAL_FAILURE(runAll({"tab 0"}));
    EXPECT_TRUE(run("expect-not 分享到")) << lastError_;
    // Asked for on the feed that shows, the sheet opens once.
    ASSERT_NO_FATAL_FAILURE(runAll({"tap ShareBtn", "expect 分享到", "tap 取消", "expect-not 分享到"}));
    EXPECT_EQ(control().requests("/api/article/share_info").size(), 2u);
}

// 女 held, then 男: the screen, the stored record and the services all end at 男.
TEST_F(ActionReplies, LastSexChosenIsTheOneKept) {
    launch();
    ASSERT_NO_FATAL_FAILURE(runAll(kProfile + Lines{"tap 性别"}));
    control().clearRequests();
    control().setFault("/api/user/update_userinfo", services::Fault::hold(1));
    ASSERT_NO_FATAL_FAILURE(runAll({"tap 女"}));
    ASSERT_TRUE(test_support::runUntilHeld(control(), "/api/user/update_userinfo"));
    ASSERT_NO_FATAL_FAILURE(runAll({"tap 男"}));
    control().releaseHeld("/api/user/update_userinfo");
    shell::settleApplication();
    platform::RunLoop::main().advance(2);
    shell::settleApplication();

    const auto requests = control().requests("/api/user/update_userinfo");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].params.at("sex"), "2");
    EXPECT_EQ(requests[1].params.at("sex"), "1");
    EXPECT_EQ(GlobalInfo::getInstance().loginInformationModel()->sex.textOr(), "1");
    // The editor closed after the save; the profile page shows the choice.
    EXPECT_TRUE(run("expect 男")) << lastError_;
    EXPECT_TRUE(run("expect-not 女")) << lastError_;
    // The stored record, read as the next start reads it.
    endProcessFor(0);
    start();
    EXPECT_EQ(GlobalInfo::getInstance().loginInformationModel()->sex.textOr(), "1");
}

// A choice held, a later one made, the held one applied by the services and
// the later one refused: the one the services hold stands on the screen and
// in the stored record.
class SupersededChoices : public ActionReplies {
protected:
    void firstAppliedSecondRefused(const std::string& path, const Lines& setup, const Lines& first,
                                   const Lines& second) {
        launch();
        ASSERT_NO_FATAL_FAILURE(runAll(setup));
        control().clearRequests();
        control().setFault(path, services::Fault::hold(1));
        ASSERT_NO_FATAL_FAILURE(runAll(first));
        ASSERT_TRUE(test_support::runUntilHeld(control(), path));
        platform::BusyIndicator::shared().dismiss();
        ASSERT_NO_FATAL_FAILURE(runAll(second));
        control().setFault(path, services::Fault::replyCode(503, "维护中", 1));
        control().releaseHeld(path);
        shell::settleApplication();
        platform::RunLoop::main().advance(2);
        shell::settleApplication();
        ASSERT_EQ(control().requests(path).size(), 2u);
    }
};

TEST_F(SupersededChoices, SexAppliedBeforeARefusedOneStands) {
    ASSERT_NO_FATAL_FAILURE(firstAppliedSecondRefused("/api/user/update_userinfo", kProfile + Lines{"tap 性别"},
                                                      {"tap 女"}, {"tap 男"}));
    EXPECT_EQ(control().requests("/api/user/update_userinfo")[0].params.at("sex"), "2");
    EXPECT_EQ(GlobalInfo::getInstance().loginInformationModel()->sex.textOr(), "2");
    EXPECT_TRUE(run("expect 女")) << lastError_;
    EXPECT_TRUE(run("expect-not 男")) << lastError_;
    endProcessFor(0);
    start();
    EXPECT_EQ(GlobalInfo::getInstance().loginInformationModel()->sex.textOr(), "2");
}

TEST_F(SupersededChoices, AlipayAppliedBeforeARefusedOneStands) {
    ASSERT_NO_FATAL_FAILURE(firstAppliedSecondRefused("/api/user/bind_alipay", kProfile + kAlipayEditor, {"tap 绑定"},
                                                      {"type thePhoneLabel other@example.com", "tap 绑定"}));
    const auto requests = control().requests("/api/user/bind_alipay");
    EXPECT_EQ(requests[0].params.at("pay_account"), "pay@example.com");
    EXPECT_EQ(requests[1].params.at("pay_account"), "other@example.com");
    EXPECT_EQ(GlobalInfo::getInstance().personalInformationModel()->pay_account.textOr(), "pay@example.com");
    endProcessFor(0);
    start();
    EXPECT_EQ(GlobalInfo::getInstance().personalInformationModel()->pay_account.textOr(), "pay@example.com");
}

}  // namespace
}  // namespace pelvar
