#pragma once
// The top row of the "me" page: the account's avatar, nickname and phone
// number while logged in, the not-logged-in text otherwise, and the daily
// sign-in button.

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace pelvar {

inline constexpr const char* kPersonalTopCellIdentifier = "PersonalTopCellIdentifier";
// The avatar's tag inside the page's table.
inline constexpr int kPersonalAvatarTag = 1001;
inline constexpr const char* kNoLoginFaceImage = "nologinface_icon";
inline constexpr const char* kNoNicknameText = "未设置昵称";

class PersonalTopCell : public platform::TableViewCell {
public:
    PersonalTopCell();

    // Fills the cell from the login record and the login flag.
    void updateView();
    // Shows the name and number while logged in, the not-logged-in label otherwise.
    void setLoginState();

    std::weak_ptr<platform::ImageView> theImageView;
    std::weak_ptr<platform::Label> theNameLabel;
    std::weak_ptr<platform::Label> theNumberLabel;
    std::weak_ptr<platform::Label> theNOLoginLabel;
    // Starts the page's segue to the daily sign-in.
    std::weak_ptr<platform::Button> theSignButton;

    static constexpr double kAvatarSide = 60;
};

}  // namespace pelvar
