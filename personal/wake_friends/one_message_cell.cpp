/*
 * Builds a wake-friends row of fixed height 60 on the screen's width. A grey-bordered frame is
 * inset 10 points at the sides and 6 at the top and bottom, with a 20-point choice mark and the
 * message label laid inside it.
 */
#include "personal/wake_friends/one_message_cell.h"

#include "platform/ui/screen.h"

namespace pelvar {

OneMessageCell::OneMessageCell() : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier) {
    const double W = platform::Screen::main().size().width;
    setFrame({0, 0, W, kRowHeight});
    // On a 375-point screen, the frame is 355 wide and 48 high.
    imgBoundce = std::make_shared<platform::ImageView>(platform::Rect(10, 6, W - 20, kRowHeight - 12));
    imgBoundce->setName("imgBoundce");
    imgBoundce->layer().setBorderWidth(0.5);
    imgBoundce->layer().setBorderColor(platform::Color::rgb(220, 220, 220));
    contentView().addSubview(imgBoundce);
    // At y 20 the 20-point mark is centred in the 60-point row.
    selectImg = std::make_shared<platform::ImageView>(platform::Rect(20, 20, 20, 20));
    selectImg->setName("selectImg");
    contentView().addSubview(selectImg);
    messageLebel = std::make_shared<platform::Label>(platform::Rect(50, 6, W - 70, kRowHeight - 12));
    messageLebel->setFont(platform::Font::system(14));
    messageLebel->setName("messageLebel");
    contentView().addSubview(messageLebel);
}

}  // namespace pelvar
