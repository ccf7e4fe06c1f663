#include "core/login/logged_in_account.h"

#include "core/global_info.h"
#include "core/login/push_account.h"
#include "platform/records/json_mapping.h"
#include "platform/sdk/push_service.h"

namespace pelvar {

void keepLoggedInAccount(const platform::Value& data, const std::string& phone, const std::string& password) {
    auto& global = GlobalInfo::getInstance();
    auto account = platform::recordFromJson<LoginInformationModel>(data);
    global.setLoginInformationModel(account);
    global.persistModel(account);

    auto user = global.userModel();
    user->username = phone;
    user->password = password;
    user->isLogin = true;
    global.persistModel(user);

    auto& push = platform::PushService::shared();
    push.setAccount(pushAccountName(account->id.textOr(), global.deviceInfoModel()->uuid.textOr()));
    if (const auto* token = global.deviceInfoModel()->driversTokenData.bytes(); token && !token->empty()) {
        push.registerDevice(*token);
    }
}

}  // namespace pelvar
