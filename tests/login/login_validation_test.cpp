/*
 * Checks two pure helpers without any screen. loginValidationMessage returns the first broken
 * rule's message, or nullopt when every rule holds. pushAccountName returns the alias form while
 * an id is known, otherwise the device identifier, and "" when both are empty.
 */
#include <gtest/gtest.h>

#include "core/login/login_validation.h"
#include "core/login/push_account.h"

namespace pelvar {
namespace {

struct ValidationCase {
    const char* phone;
    const char* password;
    std::optional<std::string> message;
};

// Rows are ordered by which rule breaks first. The two CJK rows show that the six-character
// minimum counts characters, not bytes.
TEST(LoginValidation, FirstBrokenRuleWins) {
    const ValidationCase cases[] = {
        {"", "", "账号不能为空"},
        {"", "123456", "账号不能为空"},
        {"13800000001", "", "密码不能为空"},
        {"13800000001", "12345", "密码长度不能小于6位"},
        {"13800000001", "123456", std::nullopt},
        {"1", "abcdefgh", std::nullopt},          // the phone's form is not checked
        {"13800000001", "密码密码密", "密码长度不能小于6位"},  // five characters, fifteen bytes
        {"13800000001", "密码密码密码", std::nullopt},
        {"13800000001", "😀😀😀", std::nullopt},      // three emoji count as six units
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loginValidationMessage(c.phone, c.password), c.message)
            << "phone '" << c.phone << "' password '" << c.password << "'";
    }
}

TEST(PushAccount, AliasWhileLoggedInElseDeviceIdentifier) {
    EXPECT_EQ(pushAccountName("42", "v8abc"), "alias/uid42");
    EXPECT_EQ(pushAccountName("", "v8abc"), "v8abc");
    EXPECT_EQ(pushAccountName("", ""), "");
}

}  // namespace
}  // namespace pelvar
