#pragma once
// The last daily sign-in state: a persisted record of the global state.
// Its fields are declared with the screens that fill it.

#include "platform/records/record.h"

namespace pelvar {

struct SignModel final : platform::RecordOf<SignModel> {
    static const platform::RecordType& type();
};

}  // namespace pelvar
