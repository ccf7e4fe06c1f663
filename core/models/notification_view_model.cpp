#include "core/models/notification_view_model.h"

namespace pelvar {

const platform::RecordType& NotificationViewModel::type() {
    static const auto table = platform::RecordType::of<NotificationViewModel>("NotificationViewModel", {});
    return table;
}

}  // namespace pelvar
