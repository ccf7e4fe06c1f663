#pragma once
// The last withdrawal pre-check: a persisted record of the global state.
// Its fields are declared with the screens that fill it.

#include "platform/records/record.h"

namespace pelvar {

struct ApplyModel final : platform::RecordOf<ApplyModel> {
    static const platform::RecordType& type();
};

}  // namespace pelvar
