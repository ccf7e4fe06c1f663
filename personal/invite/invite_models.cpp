/*
 * Declares, for each of the four reply records, the table that ties a reply key to the member it
 * fills. Every table is a function-local static, built on the first call and shared by every later
 * one. The key strings are the reply's own keys and must match them exactly. The data members hold
 * inner records, so the inner object of a reply becomes an InviteModel or CommonShareDataSubModel.
 */
#include "personal/invite/invite_models.h"

namespace pelvar {

const platform::RecordType& InviteModel::type() {
    // The keys are the member names; invite_num and total_dividend fill the two figures at the top
    // of the invitation page.
    static const auto table = platform::RecordType::of<InviteModel>("InviteModel", {
                                                                                       {"invite_num", &InviteModel::invite_num},
                                                                                       {"total_dividend", &InviteModel::total_dividend},
                                                                                       {"code", &InviteModel::code},
                                                                                       {"qrcode", &InviteModel::qrcode},
                                                                                   });
    // Returned by reference; the static table lives until the program ends.
    return table;
}

const platform::RecordType& InviteViewModel::type() {
    // data holds the InviteModel record, while status and msg stay as the service sent them.
    static const auto table = platform::RecordType::of<InviteViewModel>("InviteViewModel", {
                                                                                               {"status", &InviteViewModel::status},
                                                                                               {"data", &InviteViewModel::data},
                                                                                               {"msg", &InviteViewModel::msg},
                                                                                           });
    return table;
}

const platform::RecordType& CommonShareDataSubModel::type() {
    using M = CommonShareDataSubModel;
    // The alias M keeps the nine entries short; the five switch keys from qq to weibo are the ones
    // offeredSharePlatforms reads.
    static const auto table = platform::RecordType::of<M>("CommonShareDataSubModel", {
                                                                                         {"title", &M::title},
                                                                                         {"desc", &M::desc},
                                                                                         {"link", &M::link},
                                                                                         {"imgUrl", &M::imgUrl},
                                                                                         {"qq", &M::qq},
                                                                                         {"qqzone", &M::qqzone},
                                                                                         {"wechat", &M::wechat},
                                                                                         {"wechat_moments", &M::wechat_moments},
                                                                                         {"weibo", &M::weibo},
                                                                                     });
    return table;
}

const platform::RecordType& CommonShareModel::type() {
    // err_code is kept beside status and msg, though the share request reads only data.
    static const auto table = platform::RecordType::of<CommonShareModel>("CommonShareModel", {
                                                                                                 {"status", &CommonShareModel::status},
                                                                                                 {"msg", &CommonShareModel::msg},
                                                                                                 {"err_code", &CommonShareModel::err_code},
                                                                                                 {"data", &CommonShareModel::data},
                                                                                             });
    return table;
}

}  // namespace pelvar
