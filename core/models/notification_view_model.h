#pragma once
// The new-message reply and the two unread flags: a persisted record of the global state.
// Its fields are declared with the screens that fill it.

#include "platform/records/record.h"

namespace pelvar {

struct NotificationViewModel final : platform::RecordOf<NotificationViewModel> {
    static const platform::RecordType& type();
};

}  // namespace pelvar
