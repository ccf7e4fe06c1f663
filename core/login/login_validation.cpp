/*
 * Checks the two login fields on the device, giving a message to show or nothing.
 */
#include "core/login/login_validation.h"

#include <cstddef>

#include "platform/base/text.h"

namespace pelvar {
namespace {

constexpr std::size_t kMinimumPasswordLength = 6;

}  // namespace

std::optional<std::string> loginValidationMessage(std::string_view phone, std::string_view password) {
    if (phone.empty()) return "账号不能为空";
    if (password.empty()) return "密码不能为空";
    // Length counts UTF-16 units: "12345" fails, "123456" passes, and one emoji counts as two.
    if (platform::utf16Length(password) < kMinimumPasswordLength) return "密码长度不能小于6位";
    return std::nullopt;
}

}  // namespace pelvar
