/*
 * Runs the code wait. `start` swaps the button for the label and schedules a repeating timer on
 * the main run loop. Each tick calls `subTimeCount`, and at zero that stops the timer, shows the
 * button again and resets the count. The destructor stops any timer still held.
 */
#include "core/register/sms_code_countdown.h"

#include "platform/base/text.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace pelvar {

SmsCodeCountdown::SmsCodeCountdown(std::weak_ptr<platform::Label> subTimeLabel,
                                   std::weak_ptr<platform::Button> theGetVerifyButton)
    : subTimeLabel_(std::move(subTimeLabel)), theGetVerifyButton_(std::move(theGetVerifyButton)) {}

SmsCodeCountdown::~SmsCodeCountdown() { stopTimer(); }

void SmsCodeCountdown::start() {
    if (auto button = theGetVerifyButton_.lock()) button->setHidden(true);
    if (auto label = subTimeLabel_.lock()) label->setHidden(false);
    stopTimer();
    // The timer holds the countdown weakly: when the screen and its countdown
    // go, the timer stops at its next tick.
    std::weak_ptr<SmsCodeCountdown> weakSelf = shared_from_this();
    theTimer_ = platform::RunLoop::main().scheduleTimer(kTickInterval, true, [weakSelf](platform::Timer& timer) {
        if (auto self = weakSelf.lock()) {
            self->subTimeCount();
        } else {
            timer.invalidate();
        }
    });
}

void SmsCodeCountdown::subTimeCount() {
    // A tick at 0 leaves the unsigned count at 0 rather than wrapping it.
    if (timeCount_ > 0) --timeCount_;
    if (auto label = subTimeLabel_.lock()) label->setText(platform::stringf("%lu秒后可重新获取", timeCount_));
    if (timeCount_ > 0) return;
    stopTimer();
    if (auto button = theGetVerifyButton_.lock()) button->setHidden(false);
    if (auto label = subTimeLabel_.lock()) label->setHidden(true);
    // The count is reset only here, so a `start` during a running wait carries on from the current
    // count. From 90, the ticks show 89 down to 0, and the 90th tick ends the wait.
    timeCount_ = kWaitSeconds;
}

void SmsCodeCountdown::stopTimer() {
    if (theTimer_) theTimer_->invalidate();
    theTimer_.reset();
}

}  // namespace pelvar
