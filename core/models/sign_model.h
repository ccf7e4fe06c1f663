#pragma once
// The last daily sign-in state: a persisted record of the global state,
// filled from the data of the account service's "/api/sign/log" reply and
// changed by a successful sign-in.

#include <cstdint>

#include "platform/records/record.h"

namespace pelvar {

struct SignModel final : platform::RecordOf<SignModel> {
    std::int32_t is_sign = 0;             // 1: signed in today; anything else: not yet
    platform::Value sign_num = "";        // consecutive signed days, as decimal text
    platform::Value dateline = "";        // the fetched state's date, "yyyy-MM-dd"
    platform::Value pre = platform::List{};  // signed days of the previous month (numbers or texts)
    platform::Value now = platform::List{};  // signed days of this month
    platform::Value uid;                  // the account whose state this is

    static const platform::RecordType& type();
};

}  // namespace pelvar
