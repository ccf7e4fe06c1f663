/*
 * Runs the reset checks in a fixed order and returns the message for the first broken rule, each
 * shown for half a second. It returns nothing when every check passes, and it reuses
 * ValidationMessage from the registration checks.
 */
#include "core/password_reset/reset_validation.h"

#include <cstddef>

#include "platform/base/text.h"

namespace pelvar {
namespace {

constexpr std::size_t kPhoneLength = 11;
constexpr double kBrief = 0.5;

}  // namespace

std::optional<ValidationMessage> resetValidation(std::string_view phone, std::string_view code,
                                                 std::string_view password, std::string_view repeated) {
    if (phone.empty()) return ValidationMessage{"请输入手机号", kBrief};
    if (platform::utf16Length(phone) != kPhoneLength) return ValidationMessage{"手机号不正确", kBrief};
    if (code.empty()) return ValidationMessage{"请输入验证码", kBrief};
    if (password.empty()) return ValidationMessage{"请输入密码", kBrief};
    if (repeated.empty()) return ValidationMessage{"请输入重复密码", kBrief};
    // The passwords are compared byte for byte, so one with a trailing space counts as different.
    if (password != repeated) return ValidationMessage{"两次密码输入不一致", kBrief};
    return std::nullopt;
}

}  // namespace pelvar
