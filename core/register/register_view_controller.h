#pragma once
// The registration screen: phone number, SMS code, password and an optional
// invitation code. A confirmed registration logs the new user in at once
// with the same phone number and password. It is the root of
// "RegisterNavigationController" in storyboard "Personal", opened from the
// login screen (which hands over its delegate) or directly by the "me" page.

#include <memory>
#include <string>

#include "core/login/login_delegete.h"
#include "core/user_action.h"
#include "platform/base/value.h"
#include "platform/ui/view_controller.h"

namespace platform {
class Button;
class Label;
class TextField;
class Timer;
}  // namespace platform

namespace pelvar {

class SmsCodeCountdown;

class RegisterViewController : public platform::ViewController, public LoginFlowScreen {
public:
    RegisterViewController();
    ~RegisterViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    // Storyboard actions. The code request and the registration each do
    // nothing while one of theirs is under way, from this screen or another
    // (the registration until its automatic login has its answer).
    void clickGetVerify();
    void clickRegisterButton();
    void clickBackButton();
    void clickGotoLogin();
    void clickUserRead();

    // The login after a confirmed registration, as part of the registration's
    // action (`ticket`): it ends with the login's answer.
    void autoLogin(UserActionTicketPtr ticket);
    // One tick of the code request's countdown.
    void subTimeCount();

    // Asks the account service whether the phone number / the invitation code
    // may be used; the reply is not looked at. Nothing when the field is empty.
    void checkPhone();
    void checkInvent();

    // Set by the "me" page before it presents this screen.
    void setNoLoginView(bool noLoginView) { noLoginView_ = noLoginView; }
    bool noLoginView() const { return noLoginView_; }
    void setPersonalViewController(const std::shared_ptr<platform::ViewController>& screen) {
        personalViewController_ = screen;
    }
    std::shared_ptr<platform::ViewController> personalViewController() const { return personalViewController_.lock(); }

    // The countdown's state: seconds left (90 while idle) and its timer.
    unsigned long timeCount() const;
    std::shared_ptr<platform::Timer> theTimer() const;

    std::weak_ptr<platform::TextField> thePhoneLabel;
    std::weak_ptr<platform::TextField> theVerifyLabel;
    std::weak_ptr<platform::TextField> thePasswordLabel;
    std::weak_ptr<platform::TextField> theInventLabel;
    std::weak_ptr<platform::Label> bottomLineLabel;
    std::weak_ptr<platform::Label> subTimeLabel;
    std::weak_ptr<platform::Button> theGetVerifyButton;

private:
    void codeRequestReplied(const platform::Value& data);
    void registrationReplied(const std::string& errCode, UserActionTicketPtr ticket);
    void autoLoginReplied(const platform::Value& data, const std::string& phone, const std::string& password);
    void closeAfterLogin();
    void drawUnderline();

    bool noLoginView_ = false;
    std::weak_ptr<platform::ViewController> personalViewController_;
    std::shared_ptr<SmsCodeCountdown> countdown_;
};

}  // namespace pelvar
