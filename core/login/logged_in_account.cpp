/*
 * Decides whether a login reply carries an account, and when it does, stores it. The reply is
 * mapped to the login information, and the kept records are switched when they belong to another
 * account. The credentials and owner id are then saved with the account, and the device is named
 * to the push service. ownerOfKeptRecords decides whether the switch and the reset notice happen.
 */
#include "core/login/logged_in_account.h"

#include "core/global_info.h"
#include "core/login/account_id.h"
#include "core/login/push_account.h"
#include "core/notification_names.h"
#include "platform/foundation/notification_center.h"
#include "platform/records/json_mapping.h"
#include "platform/sdk/push_service.h"

namespace pelvar {

bool carriesAccount(const platform::Value& data) { return isAccountId(data["id"]); }

std::optional<std::string> ownerOfKeptRecords(const UserModel& user, const std::string& accountId,
                                              const std::string& phone) {
    if (const std::string* owner = user.uid.text(); owner && !owner->empty()) return *owner;
    // Kept before their owner was noted: they are the last login's, known
    // by its phone number; with none, whose they are is unknown.
    const std::string* lastPhone = user.username.text();
    // With an empty uid and a saved username equal to the phone just typed, accountId is returned
    // and no switch follows. A different phone gives nullopt, which never equals the id, so the
    // records are switched.
    if (lastPhone && !lastPhone->empty() && *lastPhone == phone) return accountId;
    return std::nullopt;
}

void keepLoggedInAccount(const platform::Value& data, const std::string& phone, const std::string& password) {
    auto& global = GlobalInfo::getInstance();
    auto account = platform::recordFromJson<LoginInformationModel>(data);
    global.setLoginInformationModel(account);

    auto user = global.userModel();
    const std::string id = accountIdText(account->id);
    const std::optional<std::string> owner = ownerOfKeptRecords(*user, id, phone);
    const bool keptAreOthers = owner != id;
    if (keptAreOthers) global.switchAccountRecords(owner, id);
    user->username = phone;
    user->password = password;
    user->uid = id;
    user->isLogin = true;
    // The account and the login state are saved together.
    global.persistModels({account, user});
    if (keptAreOthers) platform::NotificationCenter::defaultCenter().post(kAccountRecordsResetNotification);

    auto& push = platform::PushService::shared();
    push.setAccount(pushAccountName(account->id.textOr(), global.deviceInfoModel()->uuid.textOr()));
    if (const auto* token = global.deviceInfoModel()->driversTokenData.bytes(); token && !token->empty()) {
        push.registerDevice(*token);
    }
}

}  // namespace pelvar
