#include "core/models/earn_money_article_list_view_model.h"

namespace pelvar {

const ArticleList* EarnMoneyArticleListViewModel::articlesOfColumn(const std::string& columnId) const {
    auto found = EarnMoneyArticleListDataDictionary.find(columnId);
    return found == EarnMoneyArticleListDataDictionary.end() ? nullptr : &found->second;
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
