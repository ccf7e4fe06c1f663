// The bound phone number and its rebinding: the checks, the SMS code with
// its 90-second countdown, and the new number everywhere after success.
#include "core/models/login_information_model.h"
#include "core/scene_names.h"
#include "personal/profile/bind_phone_view_controller.h"
#include "personal/profile/motify_phone_view_controller.h"
#include "profile_fixture.h"
#include "services/faults.h"

namespace pelvar::profile_testing {
namespace {

// The number used for rebinding. It has eleven digits, so it passes the length check that rejects
// the ten-digit and twelve-digit cases below.
constexpr const char* kNewPhone = "13900000009";

// Each test starts on the phone editor, reached from the profile through the bound-phone screen.
// Both screens are kept so tests can check what happens on each side after a rebinding.
class PhoneTest : public OpenProfileTest {
protected:
    // Taps row 1 of section 1 to reach the bound-phone screen, then follows the segue to the
    // editor. The early return after a fatal failure in the base SetUp stops these steps from
    // running without a profile. Each ASSERT ends setup as soon as a screen fails to appear.
    void SetUp() override {
        OpenProfileTest::SetUp();
        if (HasFatalFailure()) return;
        tapProfileRow(*profile, 1, 1);
        bound = top<BindPhoneViewController>();
        ASSERT_TRUE(bound);
        ASSERT_TRUE(tap(kGotoMotifyPhoneNumberSegue));
        pass();
        editor = top<MotifyPhoneViewController>();
        ASSERT_TRUE(editor);
    }
    // Gives the text of the latest brief message, or an empty string when none was shown. The case
    // that expects no message from the code button relies on this empty result.
    std::string lastMessage() {
        const auto history = platform::BriefText::history();
        return history.empty() ? std::string() : history.back().text;
    }

    std::shared_ptr<BindPhoneViewController> bound;
    std::shared_ptr<MotifyPhoneViewController> editor;
};

// The bound screen shows the first demo number after its prefix. The editor's delegate is that
// same screen, and a fresh editor holds a count of 90 and no timer.
TEST_F(PhoneTest, TheBoundScreenShowsTheNumberAndHandsItselfOn) {
    EXPECT_EQ(bound->thePhoneNumber.lock()->text(), std::string("手机号: ") + services::demo::kFirstPhone);
    EXPECT_EQ(editor->delegate.lock(), bound);
    EXPECT_EQ(editor->timeCount(), 90u);
    EXPECT_FALSE(editor->theTimer());
}

TEST_F(PhoneTest, ChecksComeInOrderAndSendNothing) {
    struct Case {
        std::string phone, code, codeMessage, saveMessage;
    };
    // Each case holds the phone and code typed, then the message expected from the code button and
    // from the save button. In the last case the phone is well formed, so the code button sends a
    // request and shows nothing. Save then stops at the empty code.
    const std::vector<Case> cases{
        {"", "1", "手机号码不能为空", "手机号码不能为空"},
        {"1390000000", "1", "手机号码错误", "手机号码错误"},
        {"139000000091", "1", "手机号码错误", "手机号码错误"},
        {kNewPhone, "", "", "验证码不能为空"},
    };
    // Every code request is answered with a 400. A phone that passes the checks is therefore
    // counted as a request but starts no countdown.
    stand.control().setFault("/api/user/get_code", services::Fault::replyCode(400, "stop"));
    for (const auto& c : cases) {
        editor->thePhoneLabel.lock()->setText(c.phone);
        editor->theVerifyLabel.lock()->setText(c.code);
        // The history is cleared before each button, so lastMessage reflects only that button.
        platform::BriefText::reset();
        editor->clickGetVerify();
        settle();
        EXPECT_EQ(lastMessage(), c.codeMessage) << c.phone;
        platform::BriefText::reset();
        editor->clickSaveButton();
        settle();
        EXPECT_EQ(lastMessage(), c.saveMessage) << c.phone;
    }
    // Every case stops at a phone or code check, so the rebind endpoint is never reached.
    EXPECT_EQ(requestsTo("/api/user/rebind"), 0u);
    // Only the one well-formed number asked for a code.
    EXPECT_EQ(requestsTo("/api/user/get_code"), 1u);
}

// After a confirmed code request the type sent is rebind, the button hides and the label shows.
// One second in, the label reads 89. After 88 more it reads 1. The 90th second brings back the
// button, hides the label, restores the count to 90 and drops the timer.
TEST_F(PhoneTest, CodeStartsACountdownThatEndsAfterNinetySeconds) {
    editor->thePhoneLabel.lock()->setText(kNewPhone);
    editor->clickGetVerify();
    settle();
    EXPECT_EQ(lastMessage(), "发送成功");
    auto request = stand.control().lastRequest("/api/user/get_code");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->params.at("type"), "rebind");
    auto button = editor->theGetVerifyButton.lock();
    auto label = editor->subTimeLabel.lock();
    EXPECT_TRUE(button->isHidden());
    EXPECT_FALSE(label->isHidden());
    EXPECT_TRUE(editor->theTimer());
    platform::RunLoop::main().advance(1);
    EXPECT_EQ(label->text(), "89秒后可重新获取");
    platform::RunLoop::main().advance(88);
    EXPECT_EQ(label->text(), "1秒后可重新获取");
    platform::RunLoop::main().advance(1);
    EXPECT_FALSE(button->isHidden());
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(editor->timeCount(), 90u);
    EXPECT_FALSE(editor->theTimer());
}

// A number that is already registered is refused, and the service's message lands in the busy
// indicator. A 200 reply with no data field then also leaves the button visible and no timer, so
// only a reply that carries data starts the countdown.
TEST_F(PhoneTest, ACodeReplyWithoutDataOrARefusalStartsNoCountdown) {
    editor->thePhoneLabel.lock()->setText(services::demo::kSecondPhone);  // taken: refused
    editor->clickGetVerify();
    settle();
    EXPECT_FALSE(editor->theTimer());
    EXPECT_EQ(platform::BusyIndicator::shared().text(), "该手机号已注册");
    stand.control().setFault("/api/user/get_code", services::Fault::envelope(R"({"code":200,"msg":"ok"})"));
    editor->thePhoneLabel.lock()->setText(kNewPhone);
    editor->clickGetVerify();
    settle();
    EXPECT_FALSE(editor->theTimer());
    EXPECT_FALSE(editor->theGetVerifyButton.lock()->isHidden());
}

// The wrong code is refused and the editor stays on top. The right code sends a rebind with uid
// 10001. After that, the user model, the login information, the bound screen's label and the
// service's user record all hold the new number. 1.1 seconds later the editor has closed. Popping
// once more shows the new number in the profile row. Re-reading the persisted models proves both
// were written.
TEST_F(PhoneTest, RebindingPutsTheNewNumberEverywhereAndCloses) {
    editor->thePhoneLabel.lock()->setText(kNewPhone);
    editor->clickGetVerify();
    settle();
    auto code = stand.control().lastSmsCode(kNewPhone);
    ASSERT_TRUE(code);
    // A wrong code is refused by the service; the screen stays.
    editor->theVerifyLabel.lock()->setText("000000");
    editor->clickSaveButton();
    settle();
    EXPECT_EQ(platform::BusyIndicator::shared().text(), "验证码错误");
    EXPECT_EQ(topOfMe(), editor);
    editor->theVerifyLabel.lock()->setText(code->code);
    editor->clickSaveButton();
    settle();
    EXPECT_EQ(lastMessage(), "已绑定新手机");
    auto request = stand.control().lastRequest("/api/user/rebind");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->params.at("uid"), "10001");
    EXPECT_EQ(GlobalInfo::getInstance().userModel()->username.textOr(), kNewPhone);
    EXPECT_EQ(GlobalInfo::getInstance().loginInformationModel()->phone.textOr(), kNewPhone);
    EXPECT_EQ(bound->thePhoneNumber.lock()->text(), std::string("手机号: ") + kNewPhone);
    EXPECT_TRUE(stand.control().userByPhone(kNewPhone).has_value());
    pass(1.1);
    EXPECT_EQ(topOfMe(), bound);
    meNavigation()->popViewController(false);
    pass();
    EXPECT_EQ(detail(*profile, 1, 1), kNewPhone);
    // Both records were saved.
    GlobalInfo::getInstance().initialPersistedModels();
    EXPECT_EQ(GlobalInfo::getInstance().userModel()->username.textOr(), kNewPhone);
    EXPECT_EQ(GlobalInfo::getInstance().loginInformationModel()->phone.textOr(), kNewPhone);
}

// Two code taps before settling send one request. Three save taps, two before settling and one
// after, send one rebinding. The success message and a non-error indicator show that the extra
// taps caused no failure.
TEST_F(PhoneTest, DoubleTapsSendOneCodeAndOneRebinding) {
    editor->thePhoneLabel.lock()->setText(kNewPhone);
    editor->clickGetVerify();
    editor->clickGetVerify();
    settle();
    EXPECT_EQ(stand.control().requests("/api/user/get_code").size(), 1u);
    auto code = stand.control().lastSmsCode(kNewPhone);
    ASSERT_TRUE(code);
    editor->theVerifyLabel.lock()->setText(code->code);
    platform::BriefText::reset();
    editor->clickSaveButton();
    editor->clickSaveButton();
    settle();
    editor->clickSaveButton();
    settle();
    EXPECT_EQ(stand.control().requests("/api/user/rebind").size(), 1u);
    EXPECT_EQ(lastMessage(), "已绑定新手机");
    EXPECT_FALSE(platform::BusyIndicator::shared().isError());
    pass(1.1);
    EXPECT_EQ(topOfMe(), bound);
}

// The code is typed without requesting one, and the rebind reply carries null data. After two
// seconds the editor is still on top and the username is still the first demo number.
TEST_F(PhoneTest, ARebindingReplyWithoutDataChangesNothing) {
    stand.control().setFault("/api/user/rebind", services::Fault::envelope(R"({"code":200,"msg":"ok","data":null})"));
    editor->thePhoneLabel.lock()->setText(kNewPhone);
    editor->theVerifyLabel.lock()->setText("666666");
    editor->clickSaveButton();
    pass(2);
    EXPECT_EQ(topOfMe(), editor);
    EXPECT_EQ(GlobalInfo::getInstance().userModel()->username.textOr(), services::demo::kFirstPhone);
}

}  // namespace
}  // namespace pelvar::profile_testing
