/*
 * Names the reply's status, msg and "data" message list, and the two unread flags under their own
 * names, so the archived global instance keeps the flags when it is read back.
 */
#include "core/models/notification_view_model.h"

namespace pelvar {

const platform::RecordType& NotificationViewModel::type() {
    static const auto table = platform::RecordType::of<NotificationViewModel>(
        "NotificationViewModel", {
                                     {"status", &NotificationViewModel::status},
                                     {"msg", &NotificationViewModel::msg},
                                     {"data", &NotificationViewModel::data},
                                     {"messageBadge", &NotificationViewModel::messageBadge},
                                     {"chatBadge", &NotificationViewModel::chatBadge},
                                 });
    return table;
}

}  // namespace pelvar
