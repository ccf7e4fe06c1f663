// What an arriving push does.

#include "core/messages/message_screens.h"
#include "core/messages/unread_message_manager.h"
#include "core/push/notification_util.h"
#include "core/push/push_payload.h"
#include "core/scene_names.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

void NotificationUtil::handelRemoteNoticication(const platform::Value& payload) {
    const auto type = pushMessageType(payload);
    if (!type) return;
    // Types other than 1, 2 and 3 are dropped before anything is fetched.
    if (*type != kPushTypeMessages && *type != kPushTypeService && *type != kPushTypeNotification) return;

    // The fetch runs for every accepted type, tapped or not; only tapped pushes go on to open a
    // screen.
    UnReadMessageManager::shareManager().loadData();
    if (!pushWasTapped(payload)) return;

    std::shared_ptr<platform::ViewController> screen;
    // Type 1 sets no screen, so a tapped type-1 push only starts the fetch and stops at the null
    // check below.
    if (*type == kPushTypeNotification) {
        screen = instantiateMessageScreen(kMessageNotificationScene);
    } else if (*type == kPushTypeService) {
        screen = instantiateMessageScreen(kChatScene);
        if (auto chat = std::dynamic_pointer_cast<ChatTypeScreen>(screen)) chat->setType(ChatTypeService);
    }
    if (!screen) return;
    // The lambda keeps its own reference to the screen, so the screen lives through the one-second
    // wait.
    platform::RunLoop::main().postAfter(kScreenDelay, [screen] { getInstance().delayPushViewController(screen); });
}

void NotificationUtil::delayPushViewController(const std::shared_ptr<platform::ViewController>& screen) {
    pushMessageScreen(screen);
}

}  // namespace pelvar
