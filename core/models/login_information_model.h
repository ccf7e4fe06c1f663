#pragma once
// The logged-in account, as the login reply's "data" object gives it.
// Every field is "" in a new record and after logout.

#include "platform/records/record.h"

namespace pelvar {

struct LoginInformationModel final : platform::RecordOf<LoginInformationModel> {
    platform::Value baseinfo = "";    // the web login cookie's value
    platform::Value headimgurl = "";  // address of the avatar picture
    platform::Value id = "";          // the account's user identifier
    platform::Value nickname = "";
    platform::Value phone = "";
    platform::Value sex = "";  // the sex code as decimal text
    platform::Value unionid = "";

    // Every field becomes "" (the logged-out account), in field order.
    void clearAccount();

    static const platform::RecordType& type();
};

}  // namespace pelvar
