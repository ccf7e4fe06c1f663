// Registration and password reset against the stand-in services with their
// demo data: SMS codes per phone and purpose, a wrong or used code refused
// with the service's message, an invitation code, the automatic login, a
// logout, a reset and a login with the new password.

#include <gtest/gtest.h>

#include "core/login/login_manager.h"
#include "core/password_reset/foget_password_info.h"
#include "core/register/servie_tip_web_view_controller.h"
#include "platform/base/json.h"
#include "platform/kit/busy_indicator.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen.h"
#include "register_fixture.h"
#include "services/seed.h"
#include "services/services.h"

namespace pelvar {
namespace {

// Eleven characters, so the number passes the device-side length check and every refusal for it
// comes from the service; the first test expects no user with this number before it registers.
constexpr const char* kNewPhone = "13912345678";

// Adds shortcuts over the registration fixture: the service's control handle, for reading sent SMS
// codes and stored users, and readers for what the screen is showing.
class RegisterServicesTest : public testing::RegisterTest {
protected:
    services::Control& control() { return service.control(); }
    // Gives the code of the last SMS sent to `phone`, or an empty string when none was sent, so
    // tests can check size or emptiness without dereferencing an empty optional.
    std::string lastCode(const std::string& phone) {
        auto code = control().lastSmsCode(phone);
        return code ? code->code : std::string();
    }
    // What the busy indicator's error style shows now.
    static std::string errorShown() {
        auto& indicator = platform::BusyIndicator::shared();
        // Returns text only while the indicator is in its error style; any other state gives an
        // empty string, so a match proves an error was shown and not just some busy text.
        return indicator.isError() ? indicator.text() : std::string();
    }
    // Taps the confirm button of each frontmost alert until none is left; it stops when the
    // frontmost alert has no such button, because otherwise that alert would be found again
    // forever.
    void dismissAlerts() {
        while (auto alert = platform::AlertView::frontmost()) {
            if (!alert->tapButton("确定")) break;
            // Settling lets the dismissal finish before the next frontmost alert is looked up.
            settle();
        }
    }
};

TEST_F(RegisterServicesTest, NewcomerRegistersResetsAndLogsIn) {
    control().setFixedSmsCode("");  // random codes: the test reads the one sent
    auto registration = openRegistrationFromLogin();
    ASSERT_TRUE(registration);
    type(registration->thePhoneLabel, kNewPhone);
    tap("获取验证码");
    const auto code = lastCode(kNewPhone);
    // The code must have six characters. The wrong code typed next differs from it in every case:
    // "000000" is typed, or "111111" when the random code happens to be "000000".
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(control().lastSmsCode(kNewPhone)->purpose, "reg");
    // A hidden get-code button after the request means the wait before another code has started.
    EXPECT_TRUE(registration->theGetVerifyButton.lock()->isHidden());

    // A wrong code is refused with the service's message; nothing is stored.
    type(registration->theVerifyLabel, code == "000000" ? "111111" : "000000");
    type(registration->thePasswordLabel, "first-pass");
    // The stored user's invitedBy is later checked against the demo data's first user id, which
    // ties this invitation code to that user.
    type(registration->theInventLabel, "V10001");
    // `tap` is given a visible title in some calls and an action name in others.
    tap("clickRegisterButton:");
    EXPECT_EQ(errorShown(), "验证码错误");
    // The refused attempt must store no user, so the next attempt is the first registration for
    // this number.
    EXPECT_FALSE(control().userByPhone(kNewPhone));

    // Only the code is typed again; the password and invitation fields keep their earlier text.
    type(registration->theVerifyLabel, code);
    tap("clickRegisterButton:");
    auto user = control().userByPhone(kNewPhone);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->invitedBy, services::demo::kFirstUserId);
    // Registration logs the user in by itself: the manager reports a login, the global model's id
    // is the stored user's numeric id as text, and the asker is told exactly one thing.
    EXPECT_TRUE(LoginManager::shareManager().isLogin());
    EXPECT_EQ(global().loginInformationModel()->id.textOr(), std::to_string(user->id));
    EXPECT_EQ(asker->told, std::vector<std::string>{"loginSuccess"});
    // Advancing one second lets the registration screen go away; nothing is then presented on the
    // asker.
    advance(1);
    EXPECT_FALSE(asker->presentedViewController());
    // Alerts left after the login are cleared so that later taps reach the login screen.
    dismissAlerts();

    // Logout, then the reset from the login screen.
    LoginManager::shareManager().leaveAccountFrom(asker);
    settle();
    EXPECT_FALSE(LoginManager::shareManager().isLogin());
    // Logging in again presents the login screen, from which the reset is opened.
    LoginManager::shareManager().loginFrom(asker);
    settle();
    tap("忘记密码");
    auto reset = presentedRoot<FogetPasswordViewController>(loginScreen());
    ASSERT_TRUE(reset);
    type(reset->thePhoneLabel, kNewPhone);
    tap("clickGetVerify:");
    const auto resetCode = lastCode(kNewPhone);
    EXPECT_EQ(control().lastSmsCode(kNewPhone)->purpose, "reset");
    // Checked right after the reset code is requested and before the form is filled.
    ASSERT_TRUE(readFogetPasswordInfo());
    type(reset->theVerifyLabel, resetCode);
    type(reset->thePasswordLabel, "second-pass");
    type(reset->theRePasswordLabel, "second-pass");
    tap("clickReSetPassword:");
    // Success shows as a brief text, not in the error style; `back()` is the latest one shown.
    EXPECT_EQ(briefTexts().back(), "重置密码成功");
    advance(1);
    EXPECT_FALSE(loginScreen()->presentedViewController());

    // The old password no longer logs in; the new one does.
    auto login = loginScreen();
    ASSERT_TRUE(login);
    type(login->thePhoneLabel, kNewPhone);
    type(login->thePasswordLabel, "first-pass");
    tap("clickLoginButton:");
    // The old password is refused with the service's message, and no login happens.
    EXPECT_EQ(errorShown(), "账号或密码错误");
    EXPECT_FALSE(LoginManager::shareManager().isLogin());
    // Only the password is typed again; the phone field keeps its text.
    type(login->thePasswordLabel, "second-pass");
    tap("clickLoginButton:");
    EXPECT_TRUE(LoginManager::shareManager().isLogin());
    EXPECT_EQ(global().userModel()->username.textOr(), kNewPhone);
}

TEST_F(RegisterServicesTest, ACodeIsUsedOnceAndBelongsToItsPurpose) {
    // A registration code does not reset a password, and is gone once used.
    auto registration = openRegistrationFromMePage();
    ASSERT_TRUE(registration);
    type(registration->thePhoneLabel, kNewPhone);
    tap("获取验证码");
    const auto code = lastCode(kNewPhone);
    // Only a non-empty code is required here, because this test does not choose how codes are
    // made.
    ASSERT_FALSE(code.empty());
    type(registration->theVerifyLabel, code);
    type(registration->thePasswordLabel, "first-pass");
    // No invitation code is typed, and registration still succeeds.
    tap("clickRegisterButton:");
    ASSERT_TRUE(control().userByPhone(kNewPhone));
    EXPECT_TRUE(global().userModel()->isLogin);
    advance(1);
    EXPECT_FALSE(asker->presentedViewController());
    dismissAlerts();

    // The same number again: the service says it is taken.
    auto again = openRegistrationFromMePage();
    ASSERT_TRUE(again);
    type(again->thePhoneLabel, kNewPhone);
    tap("获取验证码");
    // A taken number is refused at the code request itself, and the get-code button stays visible
    // because no wait starts.
    EXPECT_EQ(errorShown(), "该手机号已注册");
    EXPECT_FALSE(again->theGetVerifyButton.lock()->isHidden());
    tap("clickBackButton:");
    advance(1);

    // Reset with the used registration code: refused.
    LoginManager::shareManager().leaveAccountFrom(asker);
    settle();
    LoginManager::shareManager().loginFrom(asker);
    settle();
    tap("忘记密码");
    auto reset = presentedRoot<FogetPasswordViewController>(loginScreen());
    ASSERT_TRUE(reset);
    type(reset->thePhoneLabel, kNewPhone);
    // The used registration code is typed without asking for a reset code, so it must be refused
    // both as used and as belonging to another purpose.
    type(reset->theVerifyLabel, code);
    type(reset->thePasswordLabel, "second-pass");
    type(reset->theRePasswordLabel, "second-pass");
    tap("clickReSetPassword:");
    EXPECT_EQ(errorShown(), "验证码错误");
    // After the refusal the reset screen stays presented over the login screen.
    EXPECT_TRUE(loginScreen()->presentedViewController());
}

// Each phone below has eleven UTF-16 units (the emoji counts as two after nine digits), so it
// passes the device check and the service judges its form.
TEST_F(RegisterServicesTest, ServiceJudgesInputThatPassesLengthCheck) {
    auto registration = openRegistrationFromLogin();
    ASSERT_TRUE(registration);
    struct Case {
        const char* phone;
        const char* shown;
    };
    for (const Case& c : {Case{"1391234567a", "手机号码错误"}, Case{"139 1234 56", "手机号码错误"},
                          Case{"139123456😀", "手机号码错误"}}) {
        // The indicator is cleared before each case, so an error left over from the previous case
        // cannot satisfy this one.
        platform::BusyIndicator::shared().dismiss();
        type(registration->thePhoneLabel, c.phone);
        tap("获取验证码");
        EXPECT_EQ(errorShown(), c.shown) << c.phone;
        EXPECT_FALSE(registration->theGetVerifyButton.lock()->isHidden()) << c.phone;
    }
    // None of the refused numbers caused an SMS to be sent.
    EXPECT_FALSE(control().lastSmsCode());
    // An unknown invitation code is refused.
    type(registration->thePhoneLabel, kNewPhone);
    tap("获取验证码");
    // The real code and a valid password are typed, so the invitation code is the only thing
    // wrong.
    type(registration->theVerifyLabel, lastCode(kNewPhone));
    type(registration->thePasswordLabel, "first-pass");
    type(registration->theInventLabel, "NOSUCH");
    tap("clickRegisterButton:");
    EXPECT_EQ(errorShown(), "邀请码无效");
    EXPECT_FALSE(control().userByPhone(kNewPhone));
}

TEST_F(RegisterServicesTest, TermsPageShowsTheBarOnlyWhileOnScreen) {
    auto registration = openRegistrationFromLogin();
    ASSERT_TRUE(registration);
    auto navigation = registration->navigationController();
    // The registration screen runs with its navigation bar hidden.
    ASSERT_TRUE(navigation && navigation->isNavigationBarHidden());
    tap("服务条款");
    advance(1);
    // The terms page is pushed onto the registration screen's own navigation controller.
    auto terms = std::dynamic_pointer_cast<ServieTipWebViewController>(navigation->topViewController());
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->title(), "服务条款");
    EXPECT_TRUE(terms->hidesBottomBarWhenPushed());
    // The address is built from the current settings' content address with the agreement path.
    EXPECT_EQ(terms->url, Settings::current().contentAddress("/statement/agreement"));
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    ASSERT_TRUE(terms->webView);
    // The page lies right under the bar, down to the foot of the screen.
    const platform::Rect screen = platform::Screen::main().bounds();
    // The web view starts 64 points down, under the bar, and spans the full width; on a 320 by 568
    // screen its frame would be (0, 64, 320, 504).
    EXPECT_EQ(terms->webView->frameInWindow(), platform::Rect(0, 64, screen.width(), screen.height() - 64));
    // Settling lets the page load before its title is read.
    settle();
    EXPECT_EQ(terms->webView->pageTitle(), "服务条款");
    EXPECT_FALSE(terms->webView->isHidden());

    // Returning pops the page, and after a second the bar is hidden again on the registration
    // screen.
    terms->clickReturnBut();
    advance(1);
    EXPECT_EQ(navigation->topViewController(), registration);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

}  // namespace
}  // namespace pelvar
