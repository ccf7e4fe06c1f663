// The password reset screen: its wait measured from the stored request time
// (across closing and restarting, and when the clock is set back), its
// checks and the reset request.

#include <gtest/gtest.h>

#include <cmath>

#include "core/password_reset/foget_password_info.h"
#include "platform/kit/busy_indicator.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/timer.h"
#include "register_fixture.h"

namespace pelvar {
namespace {

using testing::RegisterTest;

// Tests of the reset screen opened from the login screen. The helpers read the countdown label and
// button and move the virtual clock.
class FogetPasswordTest : public RegisterTest {
protected:
    // The login screen over the asking screen, then its "忘记密码" link.
    std::shared_ptr<FogetPasswordViewController> openReset() {
        // The login is opened only if none is presented yet, so reopening after closeReset reuses
        // the same login screen. The helper returns null if the login, the link or the presented
        // reset screen is missing.
        if (!loginScreen()) {
            LoginManager::shareManager().loginFrom(asker);
            settle();
        }
        auto login = loginScreen();
        if (!login) return nullptr;
        auto link = platform::findVisible(*window, "忘记密码");
        if (!link || !platform::Finger::tap(*link)) return nullptr;
        settle();
        return presentedRoot<FogetPasswordViewController>(login);
    }
    void closeReset() {
        tap("clickBackButton:");
        ASSERT_FALSE(loginScreen()->presentedViewController());
    }
    // A missing label and a hidden label both read "(hidden)", a text no visible label shows, so
    // either compares apart from any countdown.
    static std::string labelText(const std::shared_ptr<FogetPasswordViewController>& screen) {
        auto label = screen->subTimeLabel.lock();
        return label && !label->isHidden() ? label->text() : std::string("(hidden)");
    }
    static bool buttonShown(const std::shared_ptr<FogetPasswordViewController>& screen) {
        auto button = screen->theGetVerifyButton.lock();
        return button && !button->isHidden();
    }
    // The run loop's clock must be a VirtualClock; a reference dynamic_cast throws std::bad_cast
    // otherwise. After a jump, the tests call subTimeCount themselves to make the screen measure
    // again.
    static void setClock(double seconds) {
        dynamic_cast<platform::VirtualClock&>(platform::RunLoop::main().clock()).set(seconds);
    }
    // A confirmed code request for `phone` on the open screen.
    void requestCode(const std::shared_ptr<FogetPasswordViewController>& screen, const std::string& phone) {
        service.reply("/api/user/get_code", testing::kCodeSentReply);
        type(screen->thePhoneLabel, phone);
        tap("clickGetVerify:");
    }
};

// Elapsed 0 gives 90, half a second already gives 89, and 89.5 still gives 1. Exactly 90, anything
// later and NaN give no value. Negative elapsed times, as after the clock goes back, give the full
// 90.
TEST(FogetPasswordSecondsLeft, NinetyDownToOneThenNothing) {
    struct Case {
        double elapsed;
        std::optional<int> left;
    };
    const Case cases[] = {{0, 90},  {0.5, 89},   {30, 60},           {89, 1},
                          {89.5, 1}, {90, std::nullopt}, {1e9, std::nullopt}, {-5, 90},
                          {-1e9, 90}, {std::nan(""), std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(fogetPasswordSecondsLeft(c.elapsed), c.left) << c.elapsed;
}

// The stored date equals the clock at the request, and the timer ticks every half second. Totals
// of 0.5, 60 and 89.5 seconds read 89, 30 and 1. At 90 seconds the button returns, the label hides
// and the timer is gone.
TEST_F(FogetPasswordTest, ConfirmedRequestStoredThenWaits90s) {
    auto reset = openReset();
    ASSERT_TRUE(reset);
    EXPECT_TRUE(buttonShown(reset));
    // The time is read before the request so it can be compared with the date that is stored.
    const double requestedAt = platform::RunLoop::main().now();
    requestCode(reset, "13800000001");

    const auto sent = service.received("/api/user/get_code");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("type"), "reset");
    EXPECT_EQ(sent[0].at("phone"), "13800000001");
    EXPECT_EQ(briefTexts(), std::vector<std::string>{"发送成功"});
    auto info = readFogetPasswordInfo();
    ASSERT_TRUE(info && info->date && info->phone);
    EXPECT_DOUBLE_EQ(*info->date, requestedAt);
    EXPECT_EQ(*info->phone, "13800000001");
    ASSERT_TRUE(reset->theTimer());
    EXPECT_DOUBLE_EQ(reset->theTimer()->interval(), 0.5);
    EXPECT_FALSE(buttonShown(reset));

    advance(0.5);
    EXPECT_EQ(labelText(reset), "89秒后可重新获取");
    advance(59.5);
    EXPECT_EQ(labelText(reset), "30秒后可重新获取");
    advance(29.5);
    EXPECT_EQ(labelText(reset), "1秒后可重新获取");
    advance(0.5);
    EXPECT_TRUE(buttonShown(reset));
    EXPECT_EQ(labelText(reset), "(hidden)");
    EXPECT_FALSE(reset->theTimer());
}

// After 30 seconds the screen is closed and its pointer released, so the new screen must rebuild
// everything from the stored record. It fills in the phone and resumes the wait. Either 60 or 59
// is accepted, so the check does not depend on whether reopening moved the clock.
TEST_F(FogetPasswordTest, TheWaitResumesWhenTheScreenOpensAgain) {
    auto reset = openReset();
    ASSERT_TRUE(reset);
    requestCode(reset, "13800000001");
    advance(30);
    closeReset();
    reset.reset();

    auto again = openReset();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->thePhoneLabel.lock()->text(), "13800000001");
    EXPECT_FALSE(buttonShown(again));
    const auto text = labelText(again);
    EXPECT_TRUE(text == "60秒后可重新获取" || text == "59秒后可重新获取") << text;
    ASSERT_TRUE(again->theTimer());
    advance(60);
    EXPECT_TRUE(buttonShown(again));
}

// Resetting the standard defaults makes them be read again. The record survives this and still
// yields 45 seconds left after 45 have passed.
TEST_F(FogetPasswordTest, TheWaitSurvivesARestart) {
    auto reset = openReset();
    ASSERT_TRUE(reset);
    requestCode(reset, "13800000001");
    closeReset();
    advance(45);
    // A restart: the user defaults are read again from their file.
    platform::UserDefaults::resetStandard();
    auto again = openReset();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->thePhoneLabel.lock()->text(), "13800000001");
    EXPECT_EQ(labelText(again), "45秒后可重新获取");
}

// The record is 120 seconds old, past the 90-second wait. Only the phone is restored, with the
// button shown and no timer.
TEST_F(FogetPasswordTest, AfterTwoMinutesOnlyThePhoneIsFilledIn) {
    writeFogetPasswordInfo(platform::RunLoop::main().now() - 120, "13800000009");
    auto reset = openReset();
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->thePhoneLabel.lock()->text(), "13800000009");
    EXPECT_TRUE(buttonShown(reset));
    EXPECT_FALSE(reset->theTimer());
}

// After 10 seconds the label reads 80. Setting the clock a day back makes the elapsed time
// negative. The next tick rewrites the date to the new time, keeps the phone and shows 90. 45
// seconds later it shows 45, and at 90 the wait ends. A record dated an hour ahead also opens at
// 90 and ends 90 seconds later.
TEST_F(FogetPasswordTest, ClockSetBackNeverWaitsOverNinetySeconds) {
    auto reset = openReset();
    ASSERT_TRUE(reset);
    requestCode(reset, "13800000001");
    advance(10);
    EXPECT_EQ(labelText(reset), "80秒后可重新获取");
    // The clock goes a day back; the next ticks measure from the moment the
    // jump was noticed.
    double now = platform::RunLoop::main().now() - 86400;
    setClock(now);
    reset->subTimeCount();
    EXPECT_EQ(labelText(reset), "90秒后可重新获取");
    EXPECT_DOUBLE_EQ(*readFogetPasswordInfo()->date, now);
    EXPECT_EQ(readFogetPasswordInfo()->phone, "13800000001");
    setClock(now + 45);
    reset->subTimeCount();
    EXPECT_EQ(labelText(reset), "45秒后可重新获取");
    setClock(now + 90);
    reset->subTimeCount();
    EXPECT_TRUE(buttonShown(reset));
    EXPECT_FALSE(reset->theTimer());

    // A record from the future (written before the clock went back) on opening.
    closeReset();
    writeFogetPasswordInfo(platform::RunLoop::main().now() + 3600, "13800000002");
    auto again = openReset();
    ASSERT_TRUE(again);
    EXPECT_EQ(labelText(again), "90秒后可重新获取");
    advance(90);
    EXPECT_TRUE(buttonShown(again));
}

// A second confirmed request replaces the timer and invalidates the first, so only one timer
// ticks.
TEST_F(FogetPasswordTest, ASecondConfirmedRequestKeepsOneTimer) {
    auto reset = openReset();
    ASSERT_TRUE(reset);
    requestCode(reset, "13800000001");
    auto first = reset->theTimer();
    reset->clickGetVerify();  // the button is hidden; the action still arrives from code
    settle();
    ASSERT_TRUE(reset->theTimer());
    EXPECT_NE(reset->theTimer(), first);
    EXPECT_FALSE(first->isValid());
}

// The stored record is 300 seconds old. A refused request shows the service's message in the busy
// indicator, leaves the stored phone unchanged and keeps the button visible. The empty, ten-digit
// and emoji phones then each show one check message without sending, so only the refused request
// was counted.
TEST_F(FogetPasswordTest, ARefusedRequestLeavesTheRecordAlone) {
    writeFogetPasswordInfo(platform::RunLoop::main().now() - 300, "13800000009");
    auto reset = openReset();
    ASSERT_TRUE(reset);
    service.reply("/api/user/get_code", R"({"code":400,"err_code":400,"msg":"该手机号未注册"})");
    type(reset->thePhoneLabel, "13800000077");
    tap("clickGetVerify:");
    EXPECT_EQ(platform::BusyIndicator::shared().text(), "该手机号未注册");
    EXPECT_EQ(readFogetPasswordInfo()->phone, "13800000009");
    EXPECT_TRUE(buttonShown(reset));

    platform::BriefText::reset();
    for (const char* phone : {"", "1380000007", "1380000007😀"}) {
        type(reset->thePhoneLabel, phone);
        tap("clickGetVerify:");
    }
    EXPECT_EQ(briefTexts(), (std::vector<std::string>{"手机号码不能为空", "手机号码错误", "手机号码错误"}));
    EXPECT_EQ(service.count("/api/user/get_code"), 1u);
}

// Different passwords stop before any request. With the 400 reply, the message reaches the busy
// indicator and the reset screen stays presented. A one-character password is then sent. The
// second request carries the phone, the password (checked through sentSecret) and the code.
// Success shows the service's message, closes the reset screen and leaves the user logged out.
TEST_F(FogetPasswordTest, TheResetIsCheckedThenSentAndCloses) {
    auto reset = openReset();
    ASSERT_TRUE(reset);
    type(reset->thePhoneLabel, "13800000001");
    type(reset->theVerifyLabel, "666666");
    type(reset->thePasswordLabel, "abc");
    type(reset->theRePasswordLabel, "abd");
    tap("clickReSetPassword:");
    EXPECT_EQ(briefTexts(), std::vector<std::string>{"两次密码输入不一致"});
    EXPECT_EQ(service.count("/api/user/reset_pwd"), 0u);

    // A refusal keeps the screen open.
    service.reply("/api/user/reset_pwd", R"({"code":400,"err_code":400,"msg":"验证码错误"})");
    type(reset->theRePasswordLabel, "abc");
    tap("clickReSetPassword:");
    EXPECT_EQ(platform::BusyIndicator::shared().text(), "验证码错误");
    EXPECT_TRUE(loginScreen()->presentedViewController());

    // A one-character password is sent as it is.
    platform::BriefText::reset();
    service.reply("/api/user/reset_pwd", R"({"code":200,"err_code":0,"msg":"重置密码成功","data":{}})");
    type(reset->thePasswordLabel, "x");
    type(reset->theRePasswordLabel, "x");
    tap("clickReSetPassword:");
    const auto sent = service.received("/api/user/reset_pwd");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].at("phone"), "13800000001");
    EXPECT_TRUE(service.sentSecret("/api/user/reset_pwd", 1, "passwd", "x"));
    EXPECT_EQ(sent[1].at("code"), "666666");
    EXPECT_EQ(briefTexts(), std::vector<std::string>{"重置密码成功"});
    EXPECT_FALSE(loginScreen()->presentedViewController());
    EXPECT_FALSE(global().userModel()->isLogin);
}

}  // namespace
}  // namespace pelvar
