#pragma once
// The last income overview: a persisted record of the global state. Every
// field is text as the content service sends it, shown unformatted.

#include "platform/records/record.h"

namespace pelvar {

struct IncomeModel final : platform::RecordOf<IncomeModel> {
    platform::Value balance;             // the withdrawable balance in yuan
    platform::Value today_harvest;       // today's earnings
    platform::Value yesterday_harvest;   // yesterday's earnings
    platform::Value today_dividend;      // today's dividend from invited friends
    platform::Value yesterday_dividend;  // yesterday's dividend

    static const platform::RecordType& type();
};

}  // namespace pelvar
