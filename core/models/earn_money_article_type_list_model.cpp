/*
 * Declares the field table for the feed's column cache, built once on the first call: the answer
 * time under lastUpDateTimeString and the columns under articleTypeList.
 */
#include "core/models/earn_money_article_type_list_model.h"

namespace pelvar {

const platform::RecordType& EarnMoneyArticleTypeListModel::type() {
    static const auto table = platform::RecordType::of<EarnMoneyArticleTypeListModel>(
        "EarnMoneyArticleTypeListModel", {
                                             {"lastUpDateTimeString", &EarnMoneyArticleTypeListModel::lastUpDateTimeString},
                                             {"articleTypeList", &EarnMoneyArticleTypeListModel::articleTypeList},
                                         });
    return table;
}

}  // namespace pelvar
