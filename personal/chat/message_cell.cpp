/*
 * Fills a reused bubble row from a MessageFrame. The avatar takes the frame's icon rectangle, and
 * the bubble button takes either the message text or a 150-square picture on the bubble background
 * of its side. isOwnMessage picks the side. Own pictures are read from the local file in
 * ImagePath, and received ones are loaded from img_url.
 */
#include "personal/chat/message_cell.h"

#include "platform/kit/image_loader.h"
#include "platform/ui/label.h"

namespace pelvar {
namespace {

// The 20 cap on every side stays unstretched, so only the middle of the bubble image grows with
// the text.
constexpr double kBubbleCap = 20;

platform::Image bubbleBackground(bool own) {
    return platform::Image::named(own ? MessageCell::kOwnBubbleImage : MessageCell::kReceivedBubbleImage)
        .resizable({kBubbleCap, kBubbleCap, kBubbleCap, kBubbleCap}, platform::ImageResizingMode::Stretch);
}

}  // namespace

MessageCell::MessageCell() : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(platform::Color::clear());
    iconView = std::make_shared<platform::ImageView>(platform::Image::named(kAvatarImage));
    iconView->setName("iconView");
    iconView->layer().setCornerRadius(5);
    iconView->setClipsToBounds(true);
    contentView().addSubview(iconView);
    contentBtn = platform::Button::make(platform::ButtonType::Custom);
    contentBtn->setName("contentBtn");
    contentBtn->titleLabel().setFont(platform::Font::system(MessageFrame::kFontSize));
    contentBtn->titleLabel().setNumberOfLines(0);
    contentBtn->setTitleColor(platform::Color::black());
    contentView().addSubview(contentBtn);
}

void MessageCell::setMessageFrame(std::shared_ptr<MessageFrame> frame) {
    messageFrame_ = std::move(frame);
    // A missing frame or message leaves the cell's views as the previous message set them.
    if (!messageFrame_ || !messageFrame_->message()) return;
    const NotificationModel& message = *messageFrame_->message();
    const bool own = isOwnMessage(message);
    iconView->setFrame(messageFrame_->iconF());
    // The wider 25 inset sits on the right of own bubbles and on the left of received ones.
    contentBtn->setContentEdgeInsets(own ? platform::EdgeInsets{10, 15, 10, 25} : platform::EdgeInsets{10, 25, 10, 15});
    if (messageText(message.msgtype) == "thumb") {
        // The title and image are cleared first, so a reused cell keeps nothing of its previous
        // message.
        contentBtn->setTitle(std::string());
        contentBtn->setImage(std::nullopt);
        if (own) {
            contentBtn->setImage(platform::Image::fromFile(messageText(message.ImagePath)));
        } else {
            platform::ImageLoader::shared().loadImage(*contentBtn, messageText(message.img_url),
                                                      platform::ControlState::Normal);
        }
        const platform::Rect bubble = messageFrame_->contentF();
        // Only the x of the frame's bubble is used: the picture sits at y 0, 150 by 150, e.g. at x
        // 210 for an own picture on a 375 wide screen.
        contentBtn->setFrame({bubble.origin.x, 0, MessageFrame::kPictureSide, MessageFrame::kPictureSide});
    } else {
        contentBtn->setTitle(messageText(message.content));
        contentBtn->setTitleColor(platform::Color::rgb(91, 91, 91));
        contentBtn->setFrame(messageFrame_->contentF());
        contentBtn->setImage(std::nullopt);
    }
    const platform::Image background = bubbleBackground(own);
    // The highlighted state gets the same background, so a tap does not change the bubble.
    contentBtn->setBackgroundImage(background, platform::ControlState::Normal);
    contentBtn->setBackgroundImage(background, platform::ControlState::Highlighted);
}

}  // namespace pelvar
