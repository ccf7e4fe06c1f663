/*
 * Builds the field table of the column reply record, mapping its "code", "msg", "data" and
 * "err_code" keys to the members of the same names. The table is built once, on the first call to
 * type(), and every later call returns it by reference.
 */
#include "earning/feed/article_type_list_model.h"

namespace pelvar {

const platform::RecordType& ArticleTypeListModel::type() {
    static const auto table = platform::RecordType::of<ArticleTypeListModel>("ArticleTypeListModel", {
                                                                                                         {"code", &ArticleTypeListModel::code},
                                                                                                         {"msg", &ArticleTypeListModel::msg},
                                                                                                         {"data", &ArticleTypeListModel::data},
                                                                                                         {"err_code", &ArticleTypeListModel::err_code},
                                                                                                     });
    return table;
}

}  // namespace pelvar
