/*
 * Computes one row's rectangles and height from its message, measuring the text in the 14 system
 * font at most 200 wide.
 */
#include "personal/chat/message_frame.h"

#include <algorithm>

#include "platform/ui/screen.h"
#include "platform/ui/text_measure.h"

namespace pelvar {

// A value that is not text reads as "", so a test such as msgtype == "txt" simply fails for it.
std::string messageText(const platform::Value& value) {
    const std::string* text = value.text();
    return text ? *text : std::string();
}

bool isOwnMessage(const NotificationModel& message) { return message.isMe == 1; }

void MessageFrame::setMessage(std::shared_ptr<NotificationModel> message) {
    message_ = std::move(message);
    if (!message_) return;
    const double W = platform::Screen::main().size().width;
    const std::string content = messageText(message_->content);
    platform::Size text{0, 0};
    if (!content.empty()) {
        text = platform::measureText(content, platform::Font::system(kFontSize), {kTextWidth, 0});
    }
    const bool own = isOwnMessage(*message_);
    const std::string msgtype = messageText(message_->msgtype);
    iconF_ = own ? platform::Rect(W, 10, 40, 40) : platform::Rect(10, 10, 40, 40);
    if (msgtype == "txt") {
        // Own text bubbles end 10 from the right edge: text 120 wide on a 375 screen gives x 205
        // and width 160, ending at 365.
        contentF_ = platform::Rect(own ? W - 50 - text.width : 60, 10, text.width + 40, text.height + 20);
    } else {
        contentF_ = platform::Rect(own ? W - 165 : 60, 10, text.width + 190, text.height + 20);
    }
    if (msgtype == "thumb") {
        cellHeight_ = kPictureRowHeight;
    } else {
        // For example, text 17 high makes the bubble end at 47 and the avatar at 50, so the row is
        // 60 high.
        cellHeight_ = std::max(contentF_.maxY(), iconF_.maxY()) + 10;
    }
}

}  // namespace pelvar
