#pragma once
// One message: a notification, a system message, a customer-service or a
// feedback chat message. A row of the message store, an element of the
// new-message reply and the source of a notification card's height.

#include <cstdint>
#include <optional>
#include <string>

namespace pelvar {

struct NotificationModel {
    std::optional<std::string> id;
    std::optional<std::string> uid;
    std::optional<std::string> type;     // "message", "system", "service", "feedback"
    std::optional<std::string> msgtype;  // "txt", "thumb", anything else: big image
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> link_url;
    std::optional<std::string> addtime;  // Unix seconds as decimal text
    std::optional<std::string> footer;
    std::optional<std::string> img_url;
    std::int64_t isMe = 0;
    std::int64_t ispicture = 0;
    std::optional<std::string> ImagePath;
    double type0ChangeHeight = 0;
    double type1ChangeHeight = 0;
    double type2ChangeHeight = 0;

    friend bool operator==(const NotificationModel&, const NotificationModel&) = default;
};

}  // namespace pelvar
