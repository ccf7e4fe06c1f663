#include "core/models/notification_model.h"

namespace pelvar {

const platform::RecordType& NotificationModel::type() {
    static const auto table = platform::RecordType::of<NotificationModel>(
        "NotificationModel", {
                                 {"id", &NotificationModel::id},
                                 {"uid", &NotificationModel::uid},
                                 {"type", &NotificationModel::messageType},
                                 {"msgtype", &NotificationModel::msgtype},
                                 {"title", &NotificationModel::title},
                                 {"content", &NotificationModel::content},
                                 {"link_url", &NotificationModel::link_url},
                                 {"addtime", &NotificationModel::addtime},
                                 {"footer", &NotificationModel::footer},
                                 {"img_url", &NotificationModel::img_url},
                                 {"isMe", &NotificationModel::isMe},
                                 {"ispicture", &NotificationModel::ispicture},
                                 {"ImagePath", &NotificationModel::ImagePath},
                                 {"type0ChangeHeight", &NotificationModel::type0ChangeHeight},
                                 {"type1ChangeHeight", &NotificationModel::type1ChangeHeight},
                                 {"type2ChangeHeight", &NotificationModel::type2ChangeHeight},
                             });
    return table;
}

}  // namespace pelvar
