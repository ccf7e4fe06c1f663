#pragma once
// The reply of "/api/invite/my_invite": one page of the friends an account
// invited, each with the dividend it brought and its registration time.
// Every field is text as the service sends it.

#include <memory>
#include <vector>

#include "platform/records/record.h"

namespace pelvar {

struct InviteFriendsListModel final : platform::RecordOf<InviteFriendsListModel> {
    platform::Value dividend;  // yuan
    platform::Value uid;
    platform::Value nickname;
    platform::Value headimgurl;
    platform::Value addtime;  // seconds since 1970

    static const platform::RecordType& type();
};

struct InviteFriendsModel final : platform::RecordOf<InviteFriendsModel> {
    std::vector<std::shared_ptr<InviteFriendsListModel>> list;

    static const platform::RecordType& type();
};

struct InviteFriendsViewModel final : platform::RecordOf<InviteFriendsViewModel> {
    platform::Value status;
    platform::Value msg;
    platform::Value total_page;  // not read: a page of fewer than ten rows ends a list
    platform::Value err_code;
    std::shared_ptr<InviteFriendsModel> data;

    static const platform::RecordType& type();
};

}  // namespace pelvar
