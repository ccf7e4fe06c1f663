#pragma once
// The reply of the article request ("/api/article"): one page of a
// column's articles, at most 30, under "data"."list".

#include <memory>
#include <vector>

#include "core/models/article_model.h"
#include "platform/records/record.h"

namespace pelvar {

// One page: the "data" object of the article reply.
struct ArticleListModel final : platform::RecordOf<ArticleListModel> {
    platform::Value count;  // as the service sends it; nothing reads it
    std::vector<std::shared_ptr<ArticleModel>> list;

    static const platform::RecordType& type();
};

struct ArticleListRespondModel final : platform::RecordOf<ArticleListRespondModel> {
    platform::Value code;
    platform::Value msg;  // shown when a request is refused
    std::shared_ptr<ArticleListModel> data;
    platform::Value err_code;

    static const platform::RecordType& type();
};

}  // namespace pelvar
