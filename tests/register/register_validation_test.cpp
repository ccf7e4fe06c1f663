// The device-side checks of the code request, the registration and the
// password reset: the first broken rule wins, lengths count UTF-16 units.

#include <gtest/gtest.h>

#include "core/password_reset/reset_validation.h"
#include "core/register/register_validation.h"

namespace pelvar {
namespace {

// A wanted message: its text and its duration, with the duration compared as a double.
struct Expected {
    const char* text;
    double duration;
};

// With no message wanted, any message fails and its text is printed. A failed ASSERT returns from
// this helper only, so the caller's loop goes on to the next case.
void expectMessage(const std::optional<ValidationMessage>& got, const std::optional<Expected>& want,
                   const std::string& context) {
    if (!want) {
        EXPECT_FALSE(got) << context << ": " << (got ? got->text : "");
        return;
    }
    ASSERT_TRUE(got) << context;
    EXPECT_EQ(got->text, want->text) << context;
    EXPECT_DOUBLE_EQ(got->duration, want->duration) << context;
}

// Emptiness is checked first; after that, only a length of exactly eleven UTF-16 units passes, and
// the characters themselves are not judged.
TEST(SmsCodeRequestValidation, EmptyThenLengthInUtf16Units) {
    struct Case {
        const char* phone;
        std::optional<Expected> message;
    };
    const Case cases[] = {
        {"", Expected{"手机号码不能为空", 0.5}},
        {"1380013800", Expected{"手机号码错误", 0.5}},      // ten digits
        {"138001380001", Expected{"手机号码错误", 0.5}},    // twelve digits
        {"138 0013 8000", Expected{"手机号码错误", 0.5}},   // spaces make it longer
        {"1380013800😀", Expected{"手机号码错误", 0.5}},    // an emoji counts as two units
        {"138001380😀", std::nullopt},                      // 9 + 2 = 11 units: the service judges it
        {"13800138000", std::nullopt},
        {"1380013800a", std::nullopt},                      // form left to the service
        {"一二三四五六七八九十一", std::nullopt},
    };
    // The phone text doubles as the failure context, so a failing case names its input.
    for (const auto& c : cases) expectMessage(smsCodeRequestValidation(c.phone), c.message, c.phone);
}

// The rules apply in order: phone empty, phone length, code empty, password empty, password
// shorter than six units. Only the short-password message is shown for 1.0 instead of 0.5.
TEST(RegistrationValidation, TheFirstBrokenRuleInOrder) {
    struct Case {
        const char* phone;
        const char* code;
        const char* password;
        std::optional<Expected> message;
    };
    const Case cases[] = {
        {"", "", "", Expected{"请输入手机号", 0.5}},
        {"1380013800", "", "", Expected{"手机号不正确", 0.5}},
        {"138001380000", "666666", "123456", Expected{"手机号不正确", 0.5}},
        {"1380013800😀", "666666", "123456", Expected{"手机号不正确", 0.5}},
        {"13800138000", "", "", Expected{"请输入验证码", 0.5}},
        {"13800138000", "666666", "", Expected{"请输入密码", 0.5}},
        {"13800138000", "666666", "12345", Expected{"密码长度不能小于6位", 1.0}},
        {"13800138000", "666666", "密码五个字", Expected{"密码长度不能小于6位", 1.0}},
        {"13800138000", "666666", "123456", std::nullopt},
        {"13800138000", "666666", "12345😀", std::nullopt},  // 5 + 2 units
        {"13800138000", " ", "123456", std::nullopt},        // not empty: the service refuses it
    };
    // A five-character Chinese password has five units and is refused even though it has fifteen
    // UTF-8 bytes; "12345" plus an emoji has seven units and passes.
    for (const auto& c : cases) {
        expectMessage(registrationValidation(c.phone, c.code, c.password), c.message,
                      std::string(c.phone) + "/" + c.code + "/" + c.password);
    }
}

// Same order as registration, then a missing repeat and a mismatch; there is no password length
// rule, so "a" passes, and a ten-digit phone with a trailing space has eleven units and passes.
TEST(ResetValidation, TheFirstBrokenRuleInOrderAndNoPasswordLength) {
    struct Case {
        const char* phone;
        const char* code;
        const char* password;
        const char* repeated;
        std::optional<Expected> message;
    };
    const Case cases[] = {
        {"", "", "", "", Expected{"请输入手机号", 0.5}},
        {"1380013800", "", "", "", Expected{"手机号不正确", 0.5}},
        {"1380013800 ", "1", "a", "a", std::nullopt},  // eleven units with the space
        {"13800138000", "", "", "", Expected{"请输入验证码", 0.5}},
        {"13800138000", "666666", "", "", Expected{"请输入密码", 0.5}},
        {"13800138000", "666666", "abcdef", "", Expected{"请输入重复密码", 0.5}},
        {"13800138000", "666666", "abcdef", "abcdeg", Expected{"两次密码输入不一致", 0.5}},
        {"13800138000", "666666", "a", "a", std::nullopt},
    };
    for (const auto& c : cases) {
        expectMessage(resetValidation(c.phone, c.code, c.password, c.repeated), c.message,
                      std::string(c.phone) + "/" + c.code + "/" + c.password + "/" + c.repeated);
    }
}

}  // namespace
}  // namespace pelvar
