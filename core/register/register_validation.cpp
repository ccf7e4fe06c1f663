/*
 * Both checks stop at the first broken rule and return its message; a result of nothing means the
 * input may be sent. The phone rules match the reset checks. Only the short-password message stays
 * for a full second.
 */
#include "core/register/register_validation.h"

#include <cstddef>

#include "platform/base/text.h"

namespace pelvar {
namespace {

constexpr std::size_t kPhoneLength = 11;
constexpr std::size_t kMinimumPasswordLength = 6;
constexpr double kBrief = 0.5;
constexpr double kLonger = 1.0;

}  // namespace

std::optional<ValidationMessage> smsCodeRequestValidation(std::string_view phone) {
    if (phone.empty()) return ValidationMessage{"手机号码不能为空", kBrief};
    if (platform::utf16Length(phone) != kPhoneLength) return ValidationMessage{"手机号码错误", kBrief};
    return std::nullopt;
}

std::optional<ValidationMessage> registrationValidation(std::string_view phone, std::string_view code,
                                                        std::string_view password) {
    if (phone.empty()) return ValidationMessage{"请输入手机号", kBrief};
    if (platform::utf16Length(phone) != kPhoneLength) return ValidationMessage{"手机号不正确", kBrief};
    if (code.empty()) return ValidationMessage{"请输入验证码", kBrief};
    if (password.empty()) return ValidationMessage{"请输入密码", kBrief};
    // A length of six UTF-16 units passes: "abcdef" is accepted and "abcde" is not, while three
    // emoji count as six units and pass.
    if (platform::utf16Length(password) < kMinimumPasswordLength) return ValidationMessage{"密码长度不能小于6位", kLonger};
    return std::nullopt;
}

}  // namespace pelvar
