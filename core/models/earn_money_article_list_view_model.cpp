/*
 * Keeps the feed's article lists per column, counting each change for the background save. Reads
 * look a column up without creating it. Replace and append both drop null articles and count one
 * change. The snapshot copies the map and its vectors but shares the article objects.
 */
#include "core/models/earn_money_article_list_view_model.h"

namespace pelvar {

const ArticleList* EarnMoneyArticleListViewModel::articlesOfColumn(const std::string& columnId) const {
    // Uses find rather than operator[], so asking about an unknown column never adds an empty
    // entry.
    auto found = EarnMoneyArticleListDataDictionary.find(columnId);
    return found == EarnMoneyArticleListDataDictionary.end() ? nullptr : &found->second;
}

void EarnMoneyArticleListViewModel::replaceArticles(const std::string& columnId, const ArticleList& articles) {
    ArticleList replaced;
    replaced.reserve(articles.size());
    for (const auto& article : articles) {
        if (article) replaced.push_back(article);
    }
    // operator[] creates the column when it is new; a list of only nulls still stores an empty
    // list for that column.
    EarnMoneyArticleListDataDictionary[columnId] = std::move(replaced);
    noteChange();
}

void EarnMoneyArticleListViewModel::appendArticles(const std::string& columnId, const ArticleList& articles) {
    // For an unknown column operator[] starts from an empty list, so the first append acts like a
    // replace.
    ArticleList& list = EarnMoneyArticleListDataDictionary[columnId];
    for (const auto& article : articles) {
        if (article) list.push_back(article);
    }
    // Counted even when every article was null and nothing was added.
    noteChange();
}

platform::RecordPtr EarnMoneyArticleListViewModel::snapshot() const {
    auto copy = std::make_shared<EarnMoneyArticleListViewModel>();
    copy->EarnMoneyArticleListDataDictionary = EarnMoneyArticleListDataDictionary;
    return copy;
}

const platform::RecordType& EarnMoneyArticleListViewModel::type() {
    static const auto table = platform::RecordType::of<EarnMoneyArticleListViewModel>(
        "EarnMoneyArticleListViewModel",
        {
            {"EarnMoneyArticleListDataDictionary", &EarnMoneyArticleListViewModel::EarnMoneyArticleListDataDictionary},
        });
    return table;
}

}  // namespace pelvar
