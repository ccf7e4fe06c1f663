/*
 * Builds the top cell's views in code and fills them from the login state. The constructor lays
 * out the avatar, name, phone, not-logged-in label and sign-in button, and keeps only weak
 * pointers to them, so the content view owns them. updateView first toggles the labels through
 * setLoginState. Then it either resets the avatar to the default face or fills name, phone and
 * avatar from the global login record.
 */
#include "personal/me/personal_top_cell.h"

#include "core/global_info.h"
#include "core/login/login_manager.h"
#include "core/models/login_information_model.h"
#include "core/ui/greys.h"
#include "platform/kit/image_loader.h"
#include "platform/ui/screen.h"

namespace pelvar {

PersonalTopCell::PersonalTopCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, kPersonalTopCellIdentifier) {
    const double width = platform::Screen::main().size().width;
    auto& content = contentView();

    auto avatar = std::make_shared<platform::ImageView>(platform::Rect(15, 9, kAvatarSide, kAvatarSide));
    avatar->setTag(kPersonalAvatarTag);
    avatar->setName("theImageView");
    // A radius of half the side plus one (31 for the 60-point side), together with clipping, makes
    // the avatar round.
    avatar->layer().setCornerRadius(kAvatarSide / 2 + 1);
    avatar->setClipsToBounds(true);
    avatar->setImage(platform::Image::named(kNoLoginFaceImage));
    content.addSubview(avatar);
    theImageView = avatar;

    auto name = std::make_shared<platform::Label>(platform::Rect(90, 16, width - 180, 22));
    name->setName("theNameLabel");
    name->setFont(platform::Font::system(17));
    name->setTextColor(kDarkGrey);
    content.addSubview(name);
    theNameLabel = name;

    auto number = std::make_shared<platform::Label>(platform::Rect(90, 42, width - 180, 20));
    number->setName("theNumberLabel");
    number->setFont(platform::Font::system(14));
    number->setTextColor(platform::Color::rgb(153, 153, 153));
    content.addSubview(number);
    theNumberLabel = number;

    // At y 28 it sits between the name (y 16) and number (y 42) rows; setLoginState shows either
    // it or those two, never both.
    auto noLogin = std::make_shared<platform::Label>(platform::Rect(90, 28, width - 180, 22));
    noLogin->setName("theNOLoginLabel");
    noLogin->setFont(platform::Font::system(17));
    noLogin->setTextColor(kDarkGrey);
    noLogin->setText("登录/注册");
    content.addSubview(noLogin);
    theNOLoginLabel = noLogin;

    // Placed 80 points from the right edge and 65 wide, which leaves a 15-point right margin
    // matching the avatar's left inset.
    auto sign = platform::Button::make(platform::ButtonType::Custom, {width - 80, 24, 65, 30});
    sign->setName("theSignButton");
    sign->setTitle("签到");
    sign->setTitleColor(platform::Color::rgb(212, 25, 38));
    sign->layer().setBorderWidth(1);
    sign->layer().setBorderColor(platform::Color::rgb(212, 25, 38));
    sign->layer().setCornerRadius(4);
    content.addSubview(sign);
    theSignButton = sign;
}

void PersonalTopCell::setLoginState() {
    const bool loggedIn = LoginManager::shareManager().isLogin();
    if (auto label = theNOLoginLabel.lock()) label->setHidden(loggedIn);
    if (auto label = theNameLabel.lock()) label->setHidden(!loggedIn);
    if (auto label = theNumberLabel.lock()) label->setHidden(!loggedIn);
}

void PersonalTopCell::updateView() {
    setLoginState();
    auto avatar = theImageView.lock();
    // Logged out, only the avatar is reset here; the labels keep their old text but are already
    // hidden by setLoginState.
    if (!LoginManager::shareManager().isLogin()) {
        if (avatar) avatar->setImage(platform::Image::named(kNoLoginFaceImage));
        return;
    }
    auto account = GlobalInfo::getInstance().loginInformationModel();
    // With no login record an empty model stands in, so the fields below can still be read.
    if (!account) account = std::make_shared<LoginInformationModel>();
    if (auto label = theNameLabel.lock()) {
        const std::string* nickname = account->nickname.text();
        // Only a nickname that is present but empty shows kNoNicknameText; a missing one goes
        // through textOr() like the phone.
        const bool unset = nickname && nickname->empty();
        label->setText(unset ? kNoNicknameText : account->nickname.textOr());
    }
    if (auto label = theNumberLabel.lock()) label->setText(account->phone.textOr());
    if (avatar) {
        // Each call to updateView starts a new load, so a reused cell is refilled for the current
        // account, with the default face as the placeholder.
        platform::ImageLoader::shared().loadImage(*avatar, account->headimgurl.textOr(),
                                                  platform::Image::named(kNoLoginFaceImage));
    }
}

}  // namespace pelvar
