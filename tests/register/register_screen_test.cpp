// The registration screen: code request, registration, automatic login and
// its two ways of closing, the way to the login, and the unused checks.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/models/login_information_model.h"
#include "core/ui/greys.h"
#include "platform/foundation/notification_center.h"
#include "platform/kit/busy_indicator.h"
#include "platform/sdk/push_service.h"
#include "register_fixture.h"

namespace pelvar {
namespace {

using testing::RegisterTest;

// fill sets all four fields through type, which clears each one first. The empty default
// invitation therefore leaves that field empty even if an earlier call filled it.
class RegisterScreenTest : public RegisterTest {
protected:
    void fill(const std::shared_ptr<RegisterViewController>& screen, const std::string& phone, const std::string& code,
              const std::string& password, const std::string& invite = "") {
        type(screen->thePhoneLabel, phone);
        type(screen->theVerifyLabel, code);
        type(screen->thePasswordLabel, password);
        type(screen->theInventLabel, invite);
    }
};

TEST_F(RegisterScreenTest, OpensFromLoginWithItsDelegateAndUnderline) {
    auto registration = openRegistrationFromLogin();
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->delegate.lock(), asker);
    EXPECT_FALSE(registration->noLoginView());
    EXPECT_EQ(registration->timeCount(), 90u);
    EXPECT_TRUE(registration->navigationController()->isNavigationBarHidden());

    auto label = registration->bottomLineLabel.lock();
    ASSERT_TRUE(label);
    ASSERT_EQ(label->subviews().size(), 1u);
    const auto& line = label->subviews().front();
    EXPECT_EQ(line->frame(), platform::Rect(2, 18, 78, 0.5));
    EXPECT_EQ(line->backgroundColor(), kLightGrey);
}

// Four phones are rejected: empty, ten digits, a spaced number and ten digits plus an emoji. Each
// shows exactly one message and none reaches get_code. The spaced number has eleven digits but
// still fails, so spaces are not removed before the check.
TEST_F(RegisterScreenTest, ACodeRequestIsCheckedFirst) {
    auto registration = openRegistrationFromLogin();
    ASSERT_TRUE(registration);
    struct Case {
        const char* phone;
        const char* message;
    };
    for (const Case& c : {Case{"", "手机号码不能为空"}, Case{"1380013800", "手机号码错误"},
                          Case{"138 0013 8000", "手机号码错误"}, Case{"1380013800😀", "手机号码错误"}}) {
        platform::BriefText::reset();
        type(registration->thePhoneLabel, c.phone);
        tap("clickGetVerify:");
        EXPECT_EQ(briefTexts(), std::vector<std::string>{c.message}) << c.phone;
    }
    EXPECT_EQ(service.count("/api/user/get_code"), 0u);
}

// The confirmed reply is set before opening, and the button is tapped by its title. The request
// carries the phone and type reg, the button hides and the label shows. One second reads 89. After
// 89 more the button returns, the count is back at 90 and the timer is gone.
TEST_F(RegisterScreenTest, AConfirmedCodeRequestStartsTheWait) {
    service.reply("/api/user/get_code", testing::kCodeSentReply);
    auto registration = openRegistrationFromLogin();
    ASSERT_TRUE(registration);
    type(registration->thePhoneLabel, "13911112222");
    tap("获取验证码");

    ASSERT_EQ(service.count("/api/user/get_code"), 1u);
    const auto sent = service.received("/api/user/get_code").front();
    EXPECT_EQ(sent.at("phone"), "13911112222");
    EXPECT_EQ(sent.at("type"), "reg");
    EXPECT_EQ(briefTexts(), std::vector<std::string>{"发送成功"});
    EXPECT_TRUE(registration->theGetVerifyButton.lock()->isHidden());
    EXPECT_FALSE(registration->subTimeLabel.lock()->isHidden());
    ASSERT_TRUE(registration->theTimer());

    advance(1);
    EXPECT_EQ(registration->subTimeLabel.lock()->text(), "89秒后可重新获取");
    advance(89);
    EXPECT_FALSE(registration->theGetVerifyButton.lock()->isHidden());
    EXPECT_TRUE(registration->subTimeLabel.lock()->isHidden());
    EXPECT_EQ(registration->timeCount(), 90u);
    EXPECT_FALSE(registration->theTimer());
}

// Three replies are tried: a 200 without data, a 200 with null data and a 400 refusal. None starts
// a timer or shows a brief text. Only the last reply's message is checked, after the loop, in the
// busy indicator.
TEST_F(RegisterScreenTest, EmptyOrRefusedCodeReplyChangesNothing) {
    auto registration = openRegistrationFromLogin();
    ASSERT_TRUE(registration);
    type(registration->thePhoneLabel, "13911112222");
    for (const char* reply : {R"({"code":200,"err_code":0,"msg":"ok"})", R"({"code":200,"data":null})",
                              R"({"code":400,"err_code":400,"msg":"该手机号已注册"})"}) {
        platform::BriefText::reset();
        service.reply("/api/user/get_code", reply);
        tap("获取验证码");
        EXPECT_FALSE(registration->theGetVerifyButton.lock()->isHidden()) << reply;
        EXPECT_FALSE(registration->theTimer()) << reply;
        EXPECT_TRUE(briefTexts().empty()) << reply;
    }
    EXPECT_EQ(platform::BusyIndicator::shared().text(), "该手机号已注册");
}

// Opened from the me page, each button is called twice with no settling in between. This yields
// one code request and one registration. The code comes from the service's SMS log. The brief
// texts are exactly the sent and registered messages, the user is logged in and the registration
// has closed.
TEST_F(RegisterScreenTest, DoubleTapsSendOneCodeAndOneRegistration) {
    auto registration = openRegistrationFromMePage();
    ASSERT_TRUE(registration);
    type(registration->thePhoneLabel, "13911112222");
    registration->clickGetVerify();
    registration->clickGetVerify();
    settle();
    EXPECT_EQ(service.count("/api/user/get_code"), 1u);
    auto code = service.control().lastSmsCode("13911112222");
    ASSERT_TRUE(code);
    fill(registration, "13911112222", code->code, "secret1");
    registration->clickRegisterButton();
    registration->clickRegisterButton();
    settle();
    EXPECT_EQ(service.count("/api/user/do_reg"), 1u);
    EXPECT_EQ(briefTexts(), (std::vector<std::string>{"发送成功", "注册成功"}));
    EXPECT_FALSE(platform::BusyIndicator::shared().isError());
    EXPECT_TRUE(global().userModel()->isLogin);
    EXPECT_FALSE(asker->presentedViewController());
}

// These checks use their own messages, different from the code button's. They run in this order:
// phone, bad phone, code, password, then length. Each case shows one message anchored to the
// window, lasting 0.5 seconds, except the five-character password, which lasts 1.0.
TEST_F(RegisterScreenTest, RegistrationIsCheckedFirst) {
    auto registration = openRegistrationFromLogin();
    ASSERT_TRUE(registration);
    struct Case {
        const char* phone;
        const char* code;
        const char* password;
        const char* message;
        double duration;
    };
    const Case cases[] = {
        {"", "666666", "123456", "请输入手机号", 0.5},
        {"1380013800", "666666", "123456", "手机号不正确", 0.5},
        {"13911112222", "", "123456", "请输入验证码", 0.5},
        {"13911112222", "666666", "", "请输入密码", 0.5},
        {"13911112222", "666666", "12345", "密码长度不能小于6位", 1.0},
    };
    for (const auto& c : cases) {
        platform::BriefText::reset();
        fill(registration, c.phone, c.code, c.password);
        tap("clickRegisterButton:");
        auto shown = platform::BriefText::history();
        ASSERT_EQ(shown.size(), 1u) << c.message;
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_DOUBLE_EQ(shown[0].duration, c.duration);
        EXPECT_EQ(shown[0].anchorType, "Window");
    }
    EXPECT_EQ(service.count("/api/user/do_reg"), 0u);
}

// The reply has err_code 1. The first request has no invite key, and the second sends the
// invitation with its spaces kept. The password is checked through sentSecret against the right
// and a wrong value.
TEST_F(RegisterScreenTest, TheInvitationIsSentOnlyWhenTyped) {
    service.reply("/api/user/do_reg", R"({"code":200,"err_code":1,"msg":"稍后再试"})");
    auto registration = openRegistrationFromLogin();
    ASSERT_TRUE(registration);
    fill(registration, "13911112222", "666666", "secret1");
    tap("clickRegisterButton:");
    fill(registration, "13911112222", "666666", "secret1", " AB 12 ");
    tap("clickRegisterButton:");

    const auto sent = service.received("/api/user/do_reg");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("phone"), "13911112222");
    EXPECT_TRUE(service.sentSecret("/api/user/do_reg", 0, "passwd", "secret1"));
    EXPECT_FALSE(service.sentSecret("/api/user/do_reg", 0, "passwd", "secret2"));
    EXPECT_EQ(sent[0].at("code"), "666666");
    EXPECT_FALSE(sent[0].contains("invite"));
    EXPECT_EQ(sent[1].at("invite"), " AB 12 ");
    // An err_code other than "0": nothing happens.
    EXPECT_EQ(service.count("/api/user/login"), 0u);
    EXPECT_TRUE(briefTexts().empty());
    EXPECT_TRUE(registration->presentingViewController());
}

// A 32-byte driver token is stored first so the push registration can be compared with it.
// Registration is followed by a login with the same phone and password. Id and baseinfo come from
// the account reply. The user model keeps the phone and password, and the push account becomes
// alias/uid2001. The delegate hears loginSuccess once, the reload notification is posted and new
// messages are requested.
TEST_F(RegisterScreenTest, RegisteringFromLoginLogsInAndClosesBoth) {
    service.reply("/api/user/do_reg", testing::kRegisteredReply);
    service.reply("/api/user/login", testing::kAccountReply);
    platform::Bytes token(32, 0x5A);
    global().deviceInfoModel()->driversTokenData = platform::Value(token);
    auto registration = openRegistrationFromLogin();
    ASSERT_TRUE(registration);
    fill(registration, "13911112222", "666666", "secret1");
    tap("clickRegisterButton:");

    EXPECT_EQ(briefTexts(), std::vector<std::string>{"注册成功"});
    ASSERT_EQ(service.count("/api/user/login"), 1u);
    const auto login = service.received("/api/user/login").front();
    EXPECT_EQ(login.at("phone"), "13911112222");
    EXPECT_TRUE(service.sentSecret("/api/user/login", 0, "passwd", "secret1"));

    EXPECT_EQ(global().loginInformationModel()->id.textOr(), "2001");
    EXPECT_EQ(global().loginInformationModel()->baseinfo.textOr(), "b-2001");
    EXPECT_TRUE(global().userModel()->isLogin);
    EXPECT_EQ(global().userModel()->username.textOr(), "13911112222");
    EXPECT_EQ(global().userModel()->password.textOr(), "secret1");
    EXPECT_EQ(platform::PushService::shared().account(), "alias/uid2001");
    EXPECT_EQ(platform::PushService::shared().registeredToken(), token);
    EXPECT_EQ(asker->told, std::vector<std::string>{"loginSuccess"});
    const auto& posted = platform::NotificationCenter::defaultCenter().history();
    EXPECT_TRUE(std::any_of(posted.begin(), posted.end(), [](const platform::Notification& n) {
        return n.name == "kReLoadPersonalViewNotification";
    }));
    EXPECT_GE(service.count("/api/msg/newmsg"), 1u);
    // The registration and the login screen close together.
    EXPECT_FALSE(asker->presentedViewController());
}

// Opened from the me page there is no delegate, so nothing is told. The login still happens and
// the registration closes.
TEST_F(RegisterScreenTest, RegisteringFromMePageClosesOnlyItself) {
    service.reply("/api/user/do_reg", testing::kRegisteredReply);
    service.reply("/api/user/login", testing::kAccountReply);
    auto registration = openRegistrationFromMePage();
    ASSERT_TRUE(registration);
    EXPECT_FALSE(registration->delegate.lock());
    fill(registration, "13911112222", "666666", "secret1");
    tap("clickRegisterButton:");

    EXPECT_TRUE(global().userModel()->isLogin);
    EXPECT_EQ(global().loginInformationModel()->phone.textOr(), "13911112222");
    EXPECT_TRUE(asker->told.empty());
    EXPECT_FALSE(asker->presentedViewController());
}

// A login reply with empty data tells the delegate loginFail, leaves the user logged out and keeps
// the screen open. The second tap reuses the fields already filled, and a refused login tells
// nobody.
TEST_F(RegisterScreenTest, AutoLoginWithoutAccountStaysOpen) {
    service.reply("/api/user/do_reg", testing::kRegisteredReply);
    service.reply("/api/user/login", R"({"code":200,"err_code":0,"msg":"ok","data":{}})");
    auto registration = openRegistrationFromLogin();
    ASSERT_TRUE(registration);
    fill(registration, "13911112222", "666666", "secret1");
    tap("clickRegisterButton:");
    EXPECT_EQ(asker->told, std::vector<std::string>{"loginFail"});
    EXPECT_FALSE(global().userModel()->isLogin);
    EXPECT_TRUE(registration->presentingViewController());

    // A refused automatic login tells nobody.
    asker->told.clear();
    service.reply("/api/user/login", R"({"code":400,"err_code":400,"msg":"账号或密码错误"})");
    tap("clickRegisterButton:");
    EXPECT_TRUE(asker->told.empty());
    EXPECT_TRUE(registration->presentingViewController());
}

// Back closes only the registration and tells the delegate nothing. Reopening through the link and
// choosing the login closes it again, leaving the login uncovered.
TEST_F(RegisterScreenTest, BackUncoversLoginWithoutTellingDelegate) {
    auto registration = openRegistrationFromLogin();
    ASSERT_TRUE(registration);
    tap("clickBackButton:");
    EXPECT_TRUE(loginScreen());
    EXPECT_FALSE(loginScreen()->presentedViewController());
    EXPECT_TRUE(asker->told.empty());

    registration = presentedRoot<RegisterViewController>(loginScreen());
    EXPECT_FALSE(registration);
    tap("注册");
    ASSERT_TRUE(presentedRoot<RegisterViewController>(loginScreen()));
    tap("clickGotoLogin:");
    EXPECT_TRUE(loginScreen());
    EXPECT_FALSE(loginScreen()->presentedViewController());
}

// From the me page, choosing the login presents a login screen over the asking screen, with that
// screen as its delegate.
TEST_F(RegisterScreenTest, LoginFromMePageIsPresentedOverThePage) {
    auto registration = openRegistrationFromMePage();
    ASSERT_TRUE(registration);
    tap("clickGotoLogin:");
    auto login = loginScreen();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->delegate.lock(), asker);
}

// With empty fields neither check sends anything. With values typed, each check sends one request
// carrying exactly the typed phone or invitation.
TEST_F(RegisterScreenTest, PhoneAndInvitationChecksSendWhatWasTyped) {
    auto registration = openRegistrationFromLogin();
    ASSERT_TRUE(registration);
    registration->checkPhone();
    registration->checkInvent();
    settle();
    EXPECT_EQ(service.count("/api/user/check_reg"), 0u);
    EXPECT_EQ(service.count("/api/user/check_invite"), 0u);

    type(registration->thePhoneLabel, "13911112222");
    type(registration->theInventLabel, "INV001");
    registration->checkPhone();
    registration->checkInvent();
    settle();
    ASSERT_EQ(service.count("/api/user/check_reg"), 1u);
    EXPECT_EQ(service.received("/api/user/check_reg").front().at("phone"), "13911112222");
    ASSERT_EQ(service.count("/api/user/check_invite"), 1u);
    EXPECT_EQ(service.received("/api/user/check_invite").front().at("invite"), "INV001");
}

}  // namespace
}  // namespace pelvar
