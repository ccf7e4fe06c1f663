/*
 * Builds the tables that map the article reply's JSON keys to the members of its two records. The
 * reply's "data" entry fills a nested ArticleListModel, whose "list" entry holds the articles.
 */
#include "earning/feed/article_list_respond_model.h"

namespace pelvar {

const platform::RecordType& ArticleListModel::type() {
    // The table is a function-local static, so it is built once on the first call; C++ makes that
    // one-time initialization hold even across threads. Each pair binds a key to the member it
    // fills.
    static const auto table = platform::RecordType::of<ArticleListModel>("ArticleListModel", {
                                                                                                 {"count", &ArticleListModel::count},
                                                                                                 {"list", &ArticleListModel::list},
                                                                                             });
    return table;
}

const platform::RecordType& ArticleListRespondModel::type() {
    static const auto table = platform::RecordType::of<ArticleListRespondModel>("ArticleListRespondModel", {
                                                                                                               {"code", &ArticleListRespondModel::code},
                                                                                                               {"msg", &ArticleListRespondModel::msg},
                                                                                                               {"data", &ArticleListRespondModel::data},
                                                                                                               {"err_code", &ArticleListRespondModel::err_code},
                                                                                                           });
    return table;
}

}  // namespace pelvar
