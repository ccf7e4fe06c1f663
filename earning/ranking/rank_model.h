#pragma once
// One entry of the income ranking, with the content service's field names;
// every field is text as sent. Never stored.

#include "platform/records/record.h"

namespace pelvar {

struct rankModel final : platform::RecordOf<rankModel> {
    platform::Value uid;          // the user's id (not shown)
    platform::Value phone;        // shown as the row's name
    platform::Value money;        // the user's income
    platform::Value inviter_num;  // friends the user invited

    static const platform::RecordType& type();
};

}  // namespace pelvar
