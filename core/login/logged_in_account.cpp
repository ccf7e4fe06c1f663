#include "core/login/logged_in_account.h"

#include "core/global_info.h"
#include "core/login/account_id.h"
#include "core/login/push_account.h"
#include "platform/records/json_mapping.h"
#include "platform/sdk/push_service.h"

namespace pelvar {

bool carriesAccount(const platform::Value& data) { return isAccountId(data["id"]); }

void keepLoggedInAccount(const platform::Value& data, const std::string& phone, const std::string& password) {
    auto& global = GlobalInfo::getInstance();
    auto account = platform::recordFromJson<LoginInformationModel>(data);
    global.setLoginInformationModel(account);

    auto user = global.userModel();
    user->username = phone;
    user->password = password;
    user->isLogin = true;
    // The account and the login state are saved together.
    global.persistModels({account, user});

    auto& push = platform::PushService::shared();
    push.setAccount(pushAccountName(account->id.textOr(), global.deviceInfoModel()->uuid.textOr()));
    if (const auto* token = global.deviceInfoModel()->driversTokenData.bytes(); token && !token->empty()) {
        push.registerDevice(*token);
    }
}

}  // namespace pelvar
