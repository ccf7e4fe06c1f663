#pragma once
// One column of the article feed: its identifier (sent as "class_id" when
// its articles are asked for, and the key of its list in the article cache)
// and the name shown on the column bar and in the column picker.

#include "platform/records/record.h"

namespace pelvar {

struct ArticleTypeModel final : platform::RecordOf<ArticleTypeModel> {
    platform::Value id;
    platform::Value name;

    static const platform::RecordType& type();
};

}  // namespace pelvar
