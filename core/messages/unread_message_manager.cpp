#include "core/messages/unread_message_manager.h"

#include "core/global_info.h"
#include "core/messages/message_data_base_manager.h"
#include "core/models/notification_view_model.h"
#include "core/network_util.h"
#include "core/reply_rules.h"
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

// Stores the reply's messages in order, as one batch, in the tables of the
// account that asked (announced while it is the one logged in), then tells
// the delegate on a later turn.
void storeReply(const std::shared_ptr<NotificationViewModel>& reply, const std::string& account) {
    if (reply && !reply->data.empty())
        MessageDataBaseManager::shareManager().keepNotificationModelsOfAccount(account, reply->data);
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
        [asker = loggedInAccountId().value_or("")](std::shared_ptr<NotificationViewModel> reply) {
            platform::RunLoop::main().post([reply, asker] { storeReply(reply, asker); });
        },
        [](const NetworkFailure&) { tellDelegateOfFailure(); },
        // The account that asked has gone: the waiting screen stops waiting,
        // and nothing is shown; the services have marked the messages
        // delivered, so they are kept in that account's own tables for its
        // next login.
        ReplyRules()
            .whenDropped(tellDelegateOfFailure)
            .keepingForItsAccount([](const platform::RecordPtr& reply, const std::string& account) {
                auto messages = std::dynamic_pointer_cast<NotificationViewModel>(reply);
                if (messages && !messages->data.empty())
                    MessageDataBaseManager::shareManager().keepNotificationModelsOfAccount(account, messages->data);
            }));
}

}  // namespace pelvar
