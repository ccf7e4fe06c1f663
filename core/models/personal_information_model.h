#pragma once
// The last profile extension: a persisted record of the global state.
// Its fields are declared with the screens that fill it.

#include "platform/records/record.h"

namespace pelvar {

struct PersonalInformationModel final : platform::RecordOf<PersonalInformationModel> {
    static const platform::RecordType& type();
};

}  // namespace pelvar
