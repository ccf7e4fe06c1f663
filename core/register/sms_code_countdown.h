#pragma once
// The wait after a confirmed SMS code request before another code may be
// asked for, counted down by a 1 s timer: while it runs the get-code button
// is hidden and a label shows "N秒后可重新获取" instead. Used by the
// registration and the phone rebinding.
//
// The countdown belongs to its screen: it lives as long as the screen does,
// keeps running while the screen is covered, and its timer ends with it.

#include <memory>

namespace platform {
class Button;
class Label;
class Timer;
}  // namespace platform

namespace pelvar {

class SmsCodeCountdown : public std::enable_shared_from_this<SmsCodeCountdown> {
public:
    static constexpr unsigned long kWaitSeconds = 90;
    static constexpr double kTickInterval = 1.0;

    SmsCodeCountdown(std::weak_ptr<platform::Label> subTimeLabel, std::weak_ptr<platform::Button> theGetVerifyButton);
    ~SmsCodeCountdown();
    SmsCodeCountdown(const SmsCodeCountdown&) = delete;
    SmsCodeCountdown& operator=(const SmsCodeCountdown&) = delete;

    // Hides the button, shows the label and starts ticking (a timer held
    // before is stopped, so one timer runs at a time).
    void start();
    // One tick: one second less, the label's text, and at 0 back to idle.
    void subTimeCount();

    bool isRunning() const { return static_cast<bool>(theTimer_); }
    // Seconds left; kWaitSeconds while idle.
    unsigned long timeCount() const { return timeCount_; }
    const std::shared_ptr<platform::Timer>& theTimer() const { return theTimer_; }

private:
    void stopTimer();

    std::weak_ptr<platform::Label> subTimeLabel_;
    std::weak_ptr<platform::Button> theGetVerifyButton_;
    unsigned long timeCount_ = kWaitSeconds;
    std::shared_ptr<platform::Timer> theTimer_;
};

}  // namespace pelvar
