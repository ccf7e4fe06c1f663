#pragma once
// The reply of the column request ("/api/article/column"): the columns in
// display order under "data".

#include <memory>
#include <vector>

#include "core/models/article_type_model.h"
#include "platform/records/record.h"

namespace pelvar {

struct ArticleTypeListModel final : platform::RecordOf<ArticleTypeListModel> {
    platform::Value code;  // the feed acts only on "200"
    platform::Value msg;
    std::vector<std::shared_ptr<ArticleTypeModel>> data;
    platform::Value err_code;

    static const platform::RecordType& type();
};

}  // namespace pelvar
