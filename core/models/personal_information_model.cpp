/*
 * Names the nine profile-extension fields for mapping the "/api/user/ext_info" reply and for the
 * global state's archive; each key is its member's name, and none is marked secret or given a
 * special kind.
 */
#include "core/models/personal_information_model.h"

namespace pelvar {

const platform::RecordType& PersonalInformationModel::type() {
    // A function-local static: built once on the first call and the same table for every later
    // call.
    static const auto table = platform::RecordType::of<PersonalInformationModel>(
        "PersonalInformationModel", {
                                        {"unionid", &PersonalInformationModel::unionid},
                                        {"nickname", &PersonalInformationModel::nickname},
                                        {"headimgurl", &PersonalInformationModel::headimgurl},
                                        {"sex", &PersonalInformationModel::sex},
                                        {"balance", &PersonalInformationModel::balance},
                                        {"pay_account", &PersonalInformationModel::pay_account},
                                        {"pay_name", &PersonalInformationModel::pay_name},
                                        {"zfb_status", &PersonalInformationModel::zfb_status},
                                        {"wechat_status", &PersonalInformationModel::wechat_status},
                                    });
    return table;
}

}  // namespace pelvar
