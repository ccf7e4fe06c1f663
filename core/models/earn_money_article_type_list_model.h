#pragma once
// The last article column list: a persisted record of the global state.
// Its fields are declared with the screens that fill it.

#include "platform/records/record.h"

namespace pelvar {

struct EarnMoneyArticleTypeListModel final : platform::RecordOf<EarnMoneyArticleTypeListModel> {
    static const platform::RecordType& type();
};

}  // namespace pelvar
