#pragma once
// One invited friend: round avatar, nickname, registration time, and the
// dividend the friend brought. Rows are 75 points high.

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace pelvar {

class InviteFriendsCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "InviteFriendsCell";
    static constexpr double kRowHeight = 75;
    static constexpr double kAvatarCornerRadius = 25;

    // The cell as its nib gives it (the avatar already round).
    InviteFriendsCell();

    std::shared_ptr<platform::Label> dividendLabel;
    std::shared_ptr<platform::Label> numTypeLabel;
    std::shared_ptr<platform::Label> nicknameLabel;
    std::shared_ptr<platform::ImageView> headImgView;
    std::shared_ptr<platform::Label> addtimeLabel;
};

}  // namespace pelvar
