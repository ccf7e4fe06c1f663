#pragma once
// The last income overview: a persisted record of the global state.
// Its fields are declared with the screens that fill it.

#include "platform/records/record.h"

namespace pelvar {

struct IncomeModel final : platform::RecordOf<IncomeModel> {
    static const platform::RecordType& type();
};

}  // namespace pelvar
