/*
 * Registers each invited-friends reply type with a name and a table from reply keys to members, so
 * the record layer can fill these structs from a decoded reply. The reply nests three levels: the
 * view model's "data" holds an InviteFriendsModel, whose "list" holds InviteFriendsListModel rows.
 * Each table is a function-local static, built on the first call and returned by reference after
 * that.
 */
#include "personal/invited_friends/invite_friends_models.h"

namespace pelvar {

const platform::RecordType& InviteFriendsListModel::type() {
    using M = InviteFriendsListModel;
    // The key strings must match the reply's field names; renaming a member does not change the
    // key it is filled from.
    static const auto table = platform::RecordType::of<M>("InviteFriendsListModel", {
                                                                                        {"dividend", &M::dividend},
                                                                                        {"uid", &M::uid},
                                                                                        {"nickname", &M::nickname},
                                                                                        {"headimgurl", &M::headimgurl},
                                                                                        {"addtime", &M::addtime},
                                                                                    });
    return table;
}

const platform::RecordType& InviteFriendsModel::type() {
    // "list" is a vector of records, so each element is filled through InviteFriendsListModel's
    // table.
    static const auto table = platform::RecordType::of<InviteFriendsModel>("InviteFriendsModel", {
                                                                                                     {"list", &InviteFriendsModel::list},
                                                                                                 });
    return table;
}

const platform::RecordType& InviteFriendsViewModel::type() {
    using M = InviteFriendsViewModel;
    // "data" is a nested record, filled through InviteFriendsModel's table; the other members stay
    // raw Values.
    static const auto table = platform::RecordType::of<M>("InviteFriendsViewModel", {
                                                                                        {"status", &M::status},
                                                                                        {"msg", &M::msg},
                                                                                        {"total_page", &M::total_page},
                                                                                        {"err_code", &M::err_code},
                                                                                        {"data", &M::data},
                                                                                    });
    return table;
}

}  // namespace pelvar
