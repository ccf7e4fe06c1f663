/*
 * Builds the key-to-member tables of the three share records: the share content, the reply that
 * wraps it, and the reply of the share call-back. Each type() builds its table once, in a
 * function-local static. In the reply's table, "data" is bound to a nested ArticleShareInfoModel,
 * so parsing a reply also fills its content record.
 */
#include "earning/feed/article_share_info_model.h"

namespace pelvar {

const platform::RecordType& ArticleShareInfoModel::type() {
    // Each key here matches its member's name. The share-parameter names given in the header, such
    // as "content" and "imgUrl", are not keys of this table.
    static const auto table = platform::RecordType::of<ArticleShareInfoModel>("ArticleShareInfoModel", {
                                                                                                           {"title", &ArticleShareInfoModel::title},
                                                                                                           {"detail", &ArticleShareInfoModel::detail},
                                                                                                           {"link", &ArticleShareInfoModel::link},
                                                                                                           {"img", &ArticleShareInfoModel::img},
                                                                                                           {"id", &ArticleShareInfoModel::id},
                                                                                                       });
    return table;
}

const platform::RecordType& ArticleShareInfoRespondModel::type() {
    // "status" and "code" are listed as two separate fields, and neither one fills the other.
    static const auto table = platform::RecordType::of<ArticleShareInfoRespondModel>(
        "ArticleShareInfoRespondModel", {
                                            {"status", &ArticleShareInfoRespondModel::status},
                                            {"msg", &ArticleShareInfoRespondModel::msg},
                                            {"data", &ArticleShareInfoRespondModel::data},
                                            {"err_code", &ArticleShareInfoRespondModel::err_code},
                                            {"code", &ArticleShareInfoRespondModel::code},
                                        });
    return table;
}

const platform::RecordType& CheckShareSuccessModel::type() {
    static const auto table = platform::RecordType::of<CheckShareSuccessModel>("CheckShareSuccessModel", {
                                                                                                             {"code", &CheckShareSuccessModel::code},
                                                                                                             {"msg", &CheckShareSuccessModel::msg},
                                                                                                             {"data", &CheckShareSuccessModel::data, platform::FieldKind::Dictionary},
                                                                                                             {"err_code", &CheckShareSuccessModel::err_code},
                                                                                                         });
    return table;
}

}  // namespace pelvar
