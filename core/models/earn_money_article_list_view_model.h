#pragma once
// The last article lists per column: a persisted record of the global state.
// Its fields are declared with the screens that fill it.

#include "platform/records/record.h"

namespace pelvar {

struct EarnMoneyArticleListViewModel final : platform::RecordOf<EarnMoneyArticleListViewModel> {
    static const platform::RecordType& type();
};

}  // namespace pelvar
