#include "core/login/login_validation.h"

#include <cstddef>

namespace pelvar {
namespace {

constexpr std::size_t kMinimumPasswordLength = 6;

// Length as the text field counts it: UTF-16 code units of the UTF-8 text.
std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        units += (byte >= 0xF0) ? 2 : 1;     // four-byte sequences need a surrogate pair
    }
    return units;
}

}  // namespace

std::optional<std::string> loginValidationMessage(std::string_view phone, std::string_view password) {
    if (phone.empty()) return "账号不能为空";
    if (password.empty()) return "密码不能为空";
    if (utf16Length(password) < kMinimumPasswordLength) return "密码长度不能小于6位";
    return std::nullopt;
}

}  // namespace pelvar
