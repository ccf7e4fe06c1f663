#include "core/models/earn_money_article_list_view_model.h"

namespace pelvar {

const platform::RecordType& EarnMoneyArticleListViewModel::type() {
    static const auto table = platform::RecordType::of<EarnMoneyArticleListViewModel>("EarnMoneyArticleListViewModel", {});
    return table;
}

}  // namespace pelvar
