#include "core/messages/unread_flags.h"

#include "core/global_info.h"
#include "core/messages/message_tables.h"
#include "core/models/notification_view_model.h"
#include "core/ui/tab_bar_red_badge.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/application.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"

namespace pelvar {

namespace {

constexpr std::int32_t kMeTabIndex = 3;

// The red dot of the "me" tab, when the window's root is the tab bar.
void showMeTabDot() {
    const auto window = platform::Application::shared().keyWindow();
    if (!window) return;
    const auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(window->rootViewController());
    if (!tabs) return;
    showBadgeOnItemIndex(tabs->tabBar(), kMeTabIndex);
}

}  // namespace

std::optional<std::string> messageAccountId() {
    const auto account = GlobalInfo::getInstance().loginInformationModel();
    if (!account) return std::nullopt;
    const auto* id = account->id.text();
    if (!id || !isUsableAccountId(*id)) return std::nullopt;
    return *id;
}

void raiseUnreadFlags(std::string_view type) {
    auto flags = GlobalInfo::getInstance().notificationViewModel();
    if (!flags) return;
    if (type == "message") {
        flags->messageBadge = true;
    } else if (type == "service") {
        flags->chatBadge = true;
    }
    if (!flags->messageBadge && !flags->chatBadge) return;
    platform::NotificationCenter::defaultCenter().post(kReLoadPersonalViewNotification);
    showMeTabDot();
}

void archiveUnreadFlags() {
    if (auto flags = GlobalInfo::getInstance().notificationViewModel()) GlobalInfo::getInstance().persistModel(flags);
}

}  // namespace pelvar
