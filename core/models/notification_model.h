#pragma once
// One message: a notification, a system message, a customer-service or a
// feedback chat message. A row of the message store, an element of the
// new-message reply and the source of a notification card's height.

#include <cstdint>

#include "platform/base/value.h"
#include "platform/records/record.h"

namespace pelvar {

struct NotificationModel final : platform::RecordOf<NotificationModel> {
    platform::Value id;
    platform::Value uid;
    // The field "type": "message", "system", "service" or "feedback". Named
    // apart in code because every record answers its table through type().
    platform::Value messageType;
    platform::Value msgtype;  // "txt", "thumb", anything else: big image
    platform::Value title;
    platform::Value content;
    platform::Value link_url;  // a link only when it begins with "http"
    platform::Value addtime;   // Unix seconds as decimal text
    platform::Value footer;    // "" = no extra line under a text card
    platform::Value img_url;
    std::int64_t isMe = 0;  // 1 = written by this user
    std::int64_t ispicture = 0;
    platform::Value ImagePath;  // local file of a picture this user sent
    // Text heights of the three card kinds, kept by the height operations
    // for the notification list's cells.
    double type0ChangeHeight = 0;
    double type1ChangeHeight = 0;
    double type2ChangeHeight = 0;

    // Card heights in the notification list, in points: "txt" cards (0),
    // "thumb" cards (1) and big-image cards (2). Each keeps the text height
    // it used in the matching typeNChangeHeight.
    double getType0HeightWithModel();
    double getType1HeightWithModel();
    double getType2HeightWithModel();

    // A link only when link_url begins with "http".
    bool hasLink() const;

    static const platform::RecordType& type();
};

}  // namespace pelvar
