#pragma once
// One bubble row of the chat: the avatar (the same fixed picture on both
// sides) and the bubble, a button holding the text or the picture on the
// stretchable bubble background of its side.

#include <memory>

#include "personal/chat/message_frame.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/table_view_cell.h"

namespace pelvar {

class MessageCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MessageCell";
    static constexpr const char* kAvatarImage = "Icon-60";
    static constexpr const char* kOwnBubbleImage = "收入-客服聊天背景";
    static constexpr const char* kReceivedBubbleImage = "收入-客服聊天背景2";

    MessageCell();

    void setMessageFrame(std::shared_ptr<MessageFrame> frame);
    const std::shared_ptr<MessageFrame>& messageFrame() const { return messageFrame_; }

    std::shared_ptr<platform::ImageView> iconView;
    std::shared_ptr<platform::Button> contentBtn;

private:
    std::shared_ptr<MessageFrame> messageFrame_;
};

}  // namespace pelvar
