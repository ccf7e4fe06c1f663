#pragma once
// The geometry of one chat bubble row, computed once from its message:
// received rows have the avatar at the left, own rows (isMe 1) put it just
// beyond the right edge so that none shows; picture rows are 160 high.

#include <memory>

#include "core/models/notification_model.h"
#include "platform/ui/geometry.h"

namespace pelvar {

class MessageFrame {
public:
    static constexpr double kTextWidth = 200;
    static constexpr double kFontSize = 14;
    static constexpr double kPictureSide = 150;
    static constexpr double kPictureRowHeight = 160;

    void setMessage(std::shared_ptr<NotificationModel> message);
    const std::shared_ptr<NotificationModel>& message() const { return message_; }
    platform::Rect iconF() const { return iconF_; }
    platform::Rect contentF() const { return contentF_; }
    double cellHeight() const { return cellHeight_; }

private:
    std::shared_ptr<NotificationModel> message_;
    platform::Rect iconF_;
    platform::Rect contentF_;
    double cellHeight_ = 0;
};

// The message's text field, "" when it holds no text.
std::string messageText(const platform::Value& value);
bool isOwnMessage(const NotificationModel& message);

}  // namespace pelvar
