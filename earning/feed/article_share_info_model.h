#pragma once
// What one share of an article sends ("/api/article/share_info"), and the
// reply that carries it; the reply of the share call-back.

#include <memory>

#include "platform/records/record.h"

namespace pelvar {

struct ArticleShareInfoModel final : platform::RecordOf<ArticleShareInfoModel> {
    platform::Value title;   // share parameter "title"
    platform::Value detail;  // share parameter "content"
    platform::Value link;    // share parameter "link"
    platform::Value img;     // share parameter "imgUrl"
    platform::Value id;      // the article

    static const platform::RecordType& type();
};

struct ArticleShareInfoRespondModel final : platform::RecordOf<ArticleShareInfoRespondModel> {
    platform::Value status;
    platform::Value msg;
    std::shared_ptr<ArticleShareInfoModel> data;
    platform::Value err_code;
    platform::Value code;  // acted on only when "200"

    static const platform::RecordType& type();
};

// The reply of the feed's share call-back ("/api/article/share_callback"):
// `data`'s "ret" entry is the share's reward.
struct CheckShareSuccessModel final : platform::RecordOf<CheckShareSuccessModel> {
    platform::Value code;
    platform::Value msg;
    platform::Value data;
    platform::Value err_code;

    static const platform::RecordType& type();
};

}  // namespace pelvar
