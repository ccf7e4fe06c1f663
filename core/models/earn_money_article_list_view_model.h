#pragma once
// The article lists of the feed (global state slot
// `earnMoneyArticleListViewModel`): per column identifier, the articles
// that column's list shows, in display order. A refresh replaces a
// column's list, a load-more appends to it; entries are never removed.
// The feed screen is its only writer.

#include <memory>
#include <string>
#include <vector>

#include "core/models/article_model.h"
#include "platform/records/record.h"

namespace pelvar {

using ArticleList = std::vector<std::shared_ptr<ArticleModel>>;

struct EarnMoneyArticleListViewModel final : platform::RecordOf<EarnMoneyArticleListViewModel> {
    // Stored under this exact name, upper-case first letter included.
    platform::RecordListDictionary<ArticleModel> EarnMoneyArticleListDataDictionary;

    // The stored list of a column; none when nothing is stored for it.
    const ArticleList* articlesOfColumn(const std::string& columnId) const;

    static const platform::RecordType& type();
};

}  // namespace pelvar
