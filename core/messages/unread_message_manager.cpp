#include "core/messages/unread_message_manager.h"

#include "core/global_info.h"
#include "core/messages/message_data_base_manager.h"
#include "core/models/notification_view_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"

namespace pelvar {

namespace {

std::unique_ptr<UnReadMessageManager>& instanceSlot() {
    static std::unique_ptr<UnReadMessageManager> instance;
    return instance;
}

bool isLoggedIn() {
    const auto user = GlobalInfo::getInstance().userModel();
    return user && user->isLogin;
}

// Tells the waiting screen, if there still is one.
void tellDelegate() {
    if (auto delegate = UnReadMessageManager::shareManager().delegate()) delegate->getNewMessage();
}

void tellDelegateOfFailure() {
    if (auto delegate = UnReadMessageManager::shareManager().delegate()) delegate->newMessageFetchFailed();
}

// Stores the reply's messages in order, as one batch, then tells the
// delegate on a later turn.
void storeReply(const std::shared_ptr<NotificationViewModel>& reply) {
    if (reply && !reply->data.empty()) MessageDataBaseManager::shareManager().addNotificationModels(reply->data);
    platform::RunLoop::main().post(tellDelegate);
}

}  // namespace

UnReadMessageManager& UnReadMessageManager::shareManager() {
    auto& slot = instanceSlot();
    if (!slot) {
        static const bool registered = [] {
            platform::InstanceRegistry::add([] { instanceSlot().reset(); });
            return true;
        }();
        (void)registered;
        slot.reset(new UnReadMessageManager());
    }
    return *slot;
}

void UnReadMessageManager::loadData() {
    if (!isLoggedIn()) return;
    const auto account = GlobalInfo::getInstance().loginInformationModel();
    RequestParameters parameters{{"uid", account ? account->id : platform::Value("")}};
    NetworkUtil::httpRequest<NotificationViewModel>(
        "POST", Settings::current().contentAddress("/api/msg/newmsg"), &parameters, /*withShowLoding=*/false,
        /*withSSL=*/false, /*screemLock=*/false,
        [](std::shared_ptr<NotificationViewModel> reply) {
            platform::RunLoop::main().post([reply] { storeReply(reply); });
        },
        [](const NetworkFailure&) { tellDelegateOfFailure(); },
        // The account that asked has gone: its messages are not stored under
        // another's, and the waiting screen stops waiting.
        ReplyRules().whenDropped(tellDelegateOfFailure));
}

}  // namespace pelvar
