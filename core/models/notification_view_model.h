#pragma once
// The new-message reply and the two unread flags. Each new-message request
// gets its own reply record (only its `data` is read); the global state's
// slot `notificationViewModel` is the one archived instance, and only its two
// flags carry meaning there.

#include <memory>
#include <vector>

#include "core/models/notification_model.h"
#include "platform/records/record.h"

namespace pelvar {

struct NotificationViewModel final : platform::RecordOf<NotificationViewModel> {
    platform::Value status;
    platform::Value msg;
    std::vector<std::shared_ptr<NotificationModel>> data;
    // Unread notifications: on from the storing of a "message" until the
    // notification list is left or its row on the "me" page is tapped.
    bool messageBadge = false;
    // Unread customer-service messages: on from the storing of a "service"
    // message until a chat screen is left or its row on the "me" page is tapped.
    bool chatBadge = false;

    void setMessageBadge(bool on) { messageBadge = on; }
    void setChatBadge(bool on) { chatBadge = on; }

    static const platform::RecordType& type();
};

}  // namespace pelvar
