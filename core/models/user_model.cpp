/*
 * Declares the login state's four stored fields once, on the first call; the password entry alone
 * is marked secret.
 */
#include "core/models/user_model.h"

namespace pelvar {

const platform::RecordType& UserModel::type() {
    static const auto table = platform::RecordType::of<UserModel>(
        "UserModel", {
                         {"username", &UserModel::username},
                         platform::Field("password", &UserModel::password).asSecret(),
                         {"uid", &UserModel::uid},
                         {"isLogin", &UserModel::isLogin},
                     });
    return table;
}

}  // namespace pelvar
