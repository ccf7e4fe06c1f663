// The counter form of the wait before another SMS code: 90 ticks of 1 s.

#include <gtest/gtest.h>

#include "core/register/sms_code_countdown.h"
#include "platform/runloop/run_loop.h"
#include "platform/runloop/timer.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace pelvar {
namespace {

// Each test resets the main run loop to virtual time, so `advance` drives the timer step by step;
// the label starts hidden with known text so the test can see what starting changes.
class SmsCodeCountdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::resetMainVirtual();
        label->setHidden(true);
        label->setText("before");
    }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }

    std::shared_ptr<platform::Label> label = std::make_shared<platform::Label>();
    std::shared_ptr<platform::Button> button = platform::Button::make();
    // Declared after the label and the button, so both exist when the countdown is built over
    // them.
    std::shared_ptr<SmsCodeCountdown> countdown = std::make_shared<SmsCodeCountdown>(label, button);
};

TEST_F(SmsCodeCountdownTest, IdleUntilStarted) {
    // An idle countdown holds 90, and time passing does not change it.
    EXPECT_EQ(countdown->timeCount(), 90u);
    EXPECT_FALSE(countdown->isRunning());
    advance(5);
    EXPECT_EQ(countdown->timeCount(), 90u);
    EXPECT_FALSE(button->isHidden());
}

TEST_F(SmsCodeCountdownTest, CountsNinetyTicksThenShowsTheButton) {
    countdown->start();
    EXPECT_TRUE(button->isHidden());
    EXPECT_FALSE(label->isHidden());
    // Starting shows the label but does not change its text; the text changes only on the first
    // tick.
    EXPECT_EQ(label->text(), "before");  // until the first tick
    ASSERT_TRUE(countdown->theTimer());
    EXPECT_DOUBLE_EQ(countdown->theTimer()->interval(), 1.0);

    advance(1);
    EXPECT_EQ(label->text(), "89秒后可重新获取");
    EXPECT_EQ(countdown->timeCount(), 89u);
    // After 1 + 88 = 89 ticks the label shows 1 and the button stays hidden; the 90th tick shows
    // 0, brings the button back, hides the label and restores the count to 90.
    advance(88);
    EXPECT_EQ(label->text(), "1秒后可重新获取");
    EXPECT_TRUE(button->isHidden());
    advance(1);
    EXPECT_EQ(label->text(), "0秒后可重新获取");
    EXPECT_FALSE(button->isHidden());
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(countdown->timeCount(), 90u);
    EXPECT_FALSE(countdown->isRunning());

    // A second request starts a full new wait.
    countdown->start();
    advance(1);
    EXPECT_EQ(label->text(), "89秒后可重新获取");
    // After 1 + 89 = 90 ticks of the new wait, the wait ends the same way as the first one.
    advance(89);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(countdown->timeCount(), 90u);
}

TEST_F(SmsCodeCountdownTest, StartingAgainKeepsOneTimer) {
    countdown->start();
    auto first = countdown->theTimer();
    countdown->start();
    // The second start invalidates the first timer. Ten seconds then leave 80, so the count
    // restarted and only one timer ticks; two timers would leave 70.
    EXPECT_FALSE(first->isValid());
    advance(10);
    EXPECT_EQ(countdown->timeCount(), 80u);
}

TEST_F(SmsCodeCountdownTest, TheTimerEndsWithItsScreen) {
    countdown->start();
    std::weak_ptr<platform::Timer> timer = countdown->theTimer();
    // Dropping the countdown must end its timer, and the label keeps its earlier text, so no tick
    // reaches the label after the countdown is gone.
    countdown.reset();
    advance(2);
    EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());
    EXPECT_EQ(label->text(), "before");
}

}  // namespace
}  // namespace pelvar
