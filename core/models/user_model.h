#pragma once
// The login state: the phone number and password of the last login or
// registration (they pre-fill the login screen) and the login flag.
// The password is a secret: it is kept in the keychain, never in the
// record's archive (see GlobalInfo).

#include "platform/records/record.h"

namespace pelvar {

struct UserModel final : platform::RecordOf<UserModel> {
    platform::Value username = "";
    platform::Value password = "";
    platform::Value uid;  // carried, never filled
    bool isLogin = false;

    static const platform::RecordType& type();
};

}  // namespace pelvar
