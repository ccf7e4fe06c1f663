/*
 * Empties the logged-in account and gives the records mechanism its seven fields, each under its
 * member's name.
 */
#include "core/models/login_information_model.h"

namespace pelvar {

void LoginInformationModel::clearAccount() {
    // Goes through a fixed list of member pointers, so a field added to the struct is cleared only
    // once it is added to this list too.
    for (platform::Value* field : {&baseinfo, &headimgurl, &id, &nickname, &phone, &sex, &unionid}) *field = "";
}

const platform::RecordType& LoginInformationModel::type() {
    static const auto table = platform::RecordType::of<LoginInformationModel>(
        "LoginInformationModel", {
                                     {"baseinfo", &LoginInformationModel::baseinfo},
                                     {"headimgurl", &LoginInformationModel::headimgurl},
                                     {"id", &LoginInformationModel::id},
                                     {"nickname", &LoginInformationModel::nickname},
                                     {"phone", &LoginInformationModel::phone},
                                     {"sex", &LoginInformationModel::sex},
                                     {"unionid", &LoginInformationModel::unionid},
                                 });
    return table;
}

}  // namespace pelvar
