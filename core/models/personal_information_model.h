#pragma once
// The profile extension of the logged-in account, as "/api/user/ext_info"
// gives it: a persisted record of the global state. Every field is "" in a
// new record. The binding states read "0" for not bound; any other text
// counts as bound.

#include "platform/records/record.h"

namespace pelvar {

struct PersonalInformationModel final : platform::RecordOf<PersonalInformationModel> {
    platform::Value unionid = "";
    platform::Value nickname = "";
    platform::Value headimgurl = "";
    platform::Value sex = "";  // the sex code as decimal text
    platform::Value balance = "";
    platform::Value pay_account = "";  // the bound Alipay account
    platform::Value pay_name = "";
    platform::Value zfb_status = "";
    platform::Value wechat_status = "";

    static const platform::RecordType& type();
};

}  // namespace pelvar
