#pragma once
// What an account's user identifier can be: the "uid" of requests, the
// suffix of the per-user message tables and part of the push alias. The
// account service gives it as a positive whole number (1001) or as a short
// text of ASCII letters and digits ("1001", "u7x").

#include <string>
#include <string_view>

#include "platform/base/value.h"

namespace pelvar {

inline constexpr std::size_t kLongestAccountId = 32;

// True for a text of 1 to kLongestAccountId ASCII letters and digits that is
// not a zero ("0", "000").
bool isAccountIdText(std::string_view text);

// True when a reply's "id" names an account: such a text, or a whole number
// from 1 to 2^53 (the largest a reply's number keeps exactly).
bool isAccountId(const platform::Value& id);

// An account id as requests and tables write it: a text as it is, a number
// by its digits; "" for anything else.
std::string accountIdText(const platform::Value& id);

}  // namespace pelvar
