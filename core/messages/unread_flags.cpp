#include "core/messages/unread_flags.h"

#include "core/global_info.h"
#include "core/messages/message_tables.h"
#include "core/models/notification_view_model.h"
#include "platform/foundation/notification_center.h"

namespace pelvar {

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
}

void archiveUnreadFlags() {
    if (auto flags = GlobalInfo::getInstance().notificationViewModel()) GlobalInfo::getInstance().persistModel(flags);
}

}  // namespace pelvar
