#pragma once
// The reply of "/api/msg/wake"; only its message text is shown.

#include "platform/records/record.h"

namespace pelvar {

struct OneMessageModel final : platform::RecordOf<OneMessageModel> {
    platform::Value status;
    platform::Value msg;
    platform::Value code;
    platform::Value data;  // a list as the service sends it

    static const platform::RecordType& type();
};

}  // namespace pelvar
