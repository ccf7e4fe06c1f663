#pragma once
// The column cache of the article feed (global state slot
// `earnMoneyArticleTypeListModel`): the columns of the last successful
// column request and when that request was answered, as local time
// "yyyy-MM-dd HH:mm:ss". The feed screen is its only writer.

#include <memory>
#include <vector>

#include "core/models/article_type_model.h"
#include "platform/records/record.h"

namespace pelvar {

struct EarnMoneyArticleTypeListModel final : platform::RecordOf<EarnMoneyArticleTypeListModel> {
    platform::Value lastUpDateTimeString = "";
    std::vector<std::shared_ptr<ArticleTypeModel>> articleTypeList;

    static const platform::RecordType& type();
};

}  // namespace pelvar
