#pragma once
// The password reset screen: phone number, SMS code and the new password
// twice. The wait before another code may be requested is measured from the
// moment of the last confirmed request, which the user defaults keep, so it
// resumes when the screen opens again or the application restarts. A reset
// neither logs in nor changes the stored login.

#include <memory>
#include <string>

#include "platform/base/value.h"
#include "platform/ui/view_controller.h"

namespace platform {
class Button;
class Label;
class TextField;
class Timer;
}  // namespace platform

namespace pelvar {

class FogetPasswordViewController : public platform::ViewController {
public:
    static constexpr double kTickInterval = 0.5;

    ~FogetPasswordViewController() override;

    void loadView() override;
    // Pre-fills the phone number and resumes a wait under way.
    void viewDidLoad() override;

    // Storyboard actions.
    void clickGetVerify();
    void clickReSetPassword();
    void clickBackButton();

    // One tick of the wait: the label's text from the stored request time,
    // and the button back once the wait is over.
    void subTimeCount();

    const std::shared_ptr<platform::Timer>& theTimer() const { return theTimer_; }

    std::weak_ptr<platform::TextField> thePhoneLabel;
    std::weak_ptr<platform::TextField> theVerifyLabel;
    std::weak_ptr<platform::TextField> thePasswordLabel;
    std::weak_ptr<platform::TextField> theRePasswordLabel;
    std::weak_ptr<platform::Label> subTimeLabel;
    std::weak_ptr<platform::Button> theGetVerifyButton;

private:
    void codeRequestReplied(const platform::Value& data, const std::string& phone);
    // Replaces the held timer by a new 0.5 s one (or by none).
    void setTheTimer(std::shared_ptr<platform::Timer> timer);
    void startTimer();
    void showWaiting(int secondsLeft);
    void showIdle();

    std::shared_ptr<platform::Timer> theTimer_;
};

}  // namespace pelvar
