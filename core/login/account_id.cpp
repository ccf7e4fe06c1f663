#include "core/login/account_id.h"

#include <algorithm>
#include <cmath>

namespace pelvar {
namespace {

// Whole numbers up to 2^53 are exact in a double and read back as the same id.
constexpr double kLargestExactWholeNumber = 9007199254740992.0;

bool isAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool isAccountIdText(std::string_view text) {
    if (text.empty() || text.size() > kLongestAccountId) return false;
    if (!std::all_of(text.begin(), text.end(), isAsciiLetterOrDigit)) return false;
    return text.find_first_not_of('0') != std::string_view::npos;
}

bool isAccountId(const platform::Value& id) {
    if (const std::string* text = id.text()) return isAccountIdText(*text);
    if (id.isBool() || !id.isNumber()) return false;
    const double number = *id.real();
    if (!std::isfinite(number) || number != std::floor(number) || number < 1 || number > kLargestExactWholeNumber)
        return false;
    // The account keeps the number as its text: that text is the id.
    return isAccountIdText(platform::Value::numberText(id));
}

std::string accountIdText(const platform::Value& id) {
    if (const std::string* text = id.text()) return *text;
    if (id.isNumber()) return platform::Value::numberText(id);
    return std::string();
}

}  // namespace pelvar
