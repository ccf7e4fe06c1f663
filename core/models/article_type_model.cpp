#include "core/models/article_type_model.h"

namespace pelvar {

const platform::RecordType& ArticleTypeModel::type() {
    static const auto table = platform::RecordType::of<ArticleTypeModel>("ArticleTypeModel", {
                                                                                                 {"id", &ArticleTypeModel::id},
                                                                                                 {"name", &ArticleTypeModel::name},
                                                                                             });
    return table;
}

}  // namespace pelvar
