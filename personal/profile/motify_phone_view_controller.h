#pragma once
// The phone rebinding: a new number confirmed with an SMS code, with the
// 90-second wait before another code may be asked for.

#include <memory>

#include "core/register/sms_code_countdown.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

class BindPhoneViewController;

class MotifyPhoneViewController : public platform::ViewController, public platform::TextFieldDelegate {
public:
    MotifyPhoneViewController();
    void loadView() override;

    // Each does nothing while one of its requests is under way for the
    // account, from this editor or one opened again (the rebinding also
    // until the editor closes once it is done).
    void clickGetVerify();
    void clickSaveButton();
    // One tick of the countdown.
    void subTimeCount();

    // Seconds left of the wait (90 while idle) and its timer while it runs.
    unsigned long timeCount() const { return countdown_ ? countdown_->timeCount() : SmsCodeCountdown::kWaitSeconds; }
    std::shared_ptr<platform::Timer> theTimer() const { return countdown_ ? countdown_->theTimer() : nullptr; }

    std::weak_ptr<platform::TextField> thePhoneLabel;
    std::weak_ptr<platform::TextField> theVerifyLabel;
    std::weak_ptr<platform::Button> saveButton;
    std::weak_ptr<platform::Label> subTimeLabel;
    std::weak_ptr<platform::Button> theGetVerifyButton;
    std::weak_ptr<BindPhoneViewController> delegate;

private:
    std::shared_ptr<SmsCodeCountdown> countdown_;
};

}  // namespace pelvar
