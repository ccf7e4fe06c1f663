#include "core/models/article_model.h"

namespace pelvar {

const platform::RecordType& ArticleModel::type() {
    static const auto table = platform::RecordType::of<ArticleModel>("ArticleModel", {
                                                                                         {"id", &ArticleModel::id},
                                                                                         {"title", &ArticleModel::title},
                                                                                         {"intro", &ArticleModel::intro},
                                                                                         {"class_id", &ArticleModel::class_id},
                                                                                         {"class_path", &ArticleModel::class_path},
                                                                                         {"img_url", &ArticleModel::img_url},
                                                                                         {"tag", &ArticleModel::tag},
                                                                                         {"read_num", &ArticleModel::read_num},
                                                                                         {"share_num", &ArticleModel::share_num},
                                                                                         {"price_share", &ArticleModel::price_share},
                                                                                         {"price_read", &ArticleModel::price_read},
                                                                                         {"addtime", &ArticleModel::addtime},
                                                                                         {"link", &ArticleModel::link},
                                                                                     });
    return table;
}

}  // namespace pelvar
