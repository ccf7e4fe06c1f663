#pragma once
// The article lists of the feed (global state slot
// `earnMoneyArticleListViewModel`): per column identifier, the articles
// that column's list shows, in display order. A refresh replaces a
// column's list, a load-more appends to it; entries are never removed.
// The feed screen is its only writer, through replaceArticles and
// appendArticles; a stored article is never changed in place. Saved on the
// background queue (SavedInBackground).

#include <memory>
#include <string>
#include <vector>

#include "core/models/article_model.h"
#include "core/models/saved_in_background.h"
#include "platform/records/record.h"

namespace pelvar {

using ArticleList = std::vector<std::shared_ptr<ArticleModel>>;

struct EarnMoneyArticleListViewModel final : platform::RecordOf<EarnMoneyArticleListViewModel>, SavedInBackground {
    // Stored under this exact name, upper-case first letter included.
    platform::RecordListDictionary<ArticleModel> EarnMoneyArticleListDataDictionary;

    // The stored list of a column; none when nothing is stored for it.
    const ArticleList* articlesOfColumn(const std::string& columnId) const;
    // The column's list becomes `articles` (missing ones left out).
    void replaceArticles(const std::string& columnId, const ArticleList& articles);
    // `articles` (missing ones left out) are added to the end of the
    // column's list, in place.
    void appendArticles(const std::string& columnId, const ArticleList& articles);

    // A record holding the same lists of the same (shared) articles.
    platform::RecordPtr snapshot() const override;

    static const platform::RecordType& type();
};

}  // namespace pelvar
