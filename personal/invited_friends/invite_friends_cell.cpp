/*
 * Builds one invited-friend row in code: a 50-point avatar clipped to a circle on the left,
 * nickname and registration-time labels stacked beside it, and the dividend with its fixed caption
 * right-aligned at the trailing edge. Every frame is computed from the main screen's width, read
 * once when the cell is constructed.
 */
#include "personal/invited_friends/invite_friends_cell.h"

#include "core/ui/brand_color.h"
#include "platform/ui/screen.h"

namespace pelvar {

InviteFriendsCell::InviteFriendsCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kReuseIdentifier) {
    const double W = platform::Screen::main().size().width;
    setFrame({0, 0, W, kRowHeight});
    // The 25-point corner radius is half of the 50-point side, so together with clipping the
    // avatar shows as a circle.
    headImgView = std::make_shared<platform::ImageView>(platform::Rect(12, 12.5, 50, 50));
    headImgView->setName("headImgView");
    headImgView->setClipsToBounds(true);
    headImgView->layer().setCornerRadius(kAvatarCornerRadius);
    contentView().addSubview(headImgView);
    // The text column starts at 72 (12 margin, 50 avatar, 10 gap) and is W - 172 wide, so it ends
    // where the right column begins at W - 100; on a 375-point screen that is 203 points.
    nicknameLabel = std::make_shared<platform::Label>(platform::Rect(72, 14, W - 172, 22));
    nicknameLabel->setFont(platform::Font::system(15));
    nicknameLabel->setName("nicknameLabel");
    contentView().addSubview(nicknameLabel);
    addtimeLabel = std::make_shared<platform::Label>(platform::Rect(72, 40, W - 172, 18));
    addtimeLabel->setFont(platform::Font::system(12));
    addtimeLabel->setTextColor(platform::Color::gray());
    addtimeLabel->setName("addtimeLabel");
    contentView().addSubview(addtimeLabel);
    dividendLabel = std::make_shared<platform::Label>(platform::Rect(W - 100, 14, 88, 22));
    dividendLabel->setFont(platform::Font::system(16));
    dividendLabel->setTextColor(kBrandColor);
    dividendLabel->setTextAlignment(platform::TextAlignment::Right);
    dividendLabel->setName("dividendLabel");
    contentView().addSubview(dividendLabel);
    numTypeLabel = std::make_shared<platform::Label>(platform::Rect(W - 100, 40, 88, 18));
    numTypeLabel->setFont(platform::Font::system(12));
    numTypeLabel->setTextColor(platform::Color::gray());
    numTypeLabel->setTextAlignment(platform::TextAlignment::Right);
    numTypeLabel->setText("贡献分红");
    numTypeLabel->setName("numTypeLabel");
    contentView().addSubview(numTypeLabel);
}

}  // namespace pelvar
