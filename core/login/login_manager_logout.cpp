// Logging out: the local state is cleared whatever the account service answers.

#include "core/global_info.h"
#include "core/login/login_delegete.h"
#include "core/login/login_manager.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "platform/net/cookie_storage.h"
#include "platform/sdk/push_service.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

void LoginManager::leaveAccountFrom(const std::shared_ptr<platform::ViewController>& screen) {
    auto& global = GlobalInfo::getInstance();
    auto account = global.loginInformationModel();

    // Without a stored account, the uid sent is an empty text.
    RequestParameters parameters{{"uid", account ? account->id : platform::Value("")}};
    // Both callbacks do nothing, so the local state below is cleared whatever the service answers,
    // or whether it answers at all.
    NetworkUtil::httpRequest(
        "POST", Settings::current().accountAddress("/api/user/logout"), &parameters, DictionaryDataModel::type(),
        false, false, false, [](const platform::RecordPtr&) {}, [](const NetworkFailure&) {});

    parentDelegate_ = std::dynamic_pointer_cast<LoginDelegete>(screen);

    if (auto user = global.userModel()) {
        user->isLogin = false;
        global.persistModel(user);
    }

    if (account) {
        account->clearAccount();
        global.persistModel(account);
    }

    // The delegate is told only after the flag and account are saved, so a screen calling isLogin
    // from leaveAccountSuccess already sees false.
    if (auto delegate = parentDelegate_.lock()) delegate->leaveAccountSuccess();

    // Both unread flags are cleared and saved together in one model.
    if (auto badges = global.notificationViewModel()) {
        badges->setChatBadge(false);
        badges->setMessageBadge(false);
        global.persistModel(badges);
    }

    platform::CookieStorage::shared().removeAll();
    platform::PushService::shared().unRegisterDevice();
}

}  // namespace pelvar
