#pragma once
// One article of a column list, with the content service's field names.
// Every field is text as the service sends it (numbers as their decimal
// text); `addtime` is the publication time in seconds since 1970.

#include "platform/records/record.h"

namespace pelvar {

struct ArticleModel final : platform::RecordOf<ArticleModel> {
    platform::Value id;           // sent as "id" with a share
    platform::Value title;        // first line of the row
    platform::Value intro;        // kept, not shown
    platform::Value class_id;     // the article's column; kept
    platform::Value class_path;   // kept
    platform::Value img_url;      // the thumbnail's address
    platform::Value tag;          // kept
    platform::Value read_num;     // reads, shown in the row
    platform::Value share_num;    // shares; kept
    platform::Value price_share;  // yuan paid per share
    platform::Value price_read;   // yuan paid per read of the shared page
    platform::Value addtime;      // seconds since 1970
    platform::Value link;         // the article page, opened by a tap

    static const platform::RecordType& type();
};

}  // namespace pelvar
