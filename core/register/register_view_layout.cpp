// The registration screen's layout, as its storyboard scene holds it: its
// own back button and title (the navigation bar stays hidden), the four
// fields, the get-code button with the countdown label in its place, the
// register button, the terms of service link and the way to the login.

#include "core/register/register_view_controller.h"
#include "core/ui/greys.h"
#include "core/ui/phone_code_form.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

namespace pelvar {

void RegisterViewController::loadView() {
    PhoneCodeForm form("注册");
    setView(form.root);
    auto self = std::static_pointer_cast<RegisterViewController>(shared_from_this());
    form.backButton->addTarget(self, &RegisterViewController::clickBackButton, "clickBackButton:");
    thePhoneLabel = form.phoneField;
    theVerifyLabel = form.codeField;
    theGetVerifyButton = form.getCodeButton;
    form.getCodeButton->addTarget(self, &RegisterViewController::clickGetVerify, "clickGetVerify:");
    subTimeLabel = form.countdownLabel;
    thePasswordLabel = form.addField("thePasswordLabel", "请输入密码(不少于6位)", true);
    theInventLabel = form.addField("theInventLabel", "邀请码(选填)", false);
    form.addMainButton("注册")->addTarget(self, &RegisterViewController::clickRegisterButton, "clickRegisterButton:");

    const platform::Rect termsRow = form.nextRow(20);
    auto agree = std::make_shared<platform::Label>(platform::Rect(termsRow.x(), termsRow.y(), 110, 20));
    agree->setText("注册即表示同意");
    agree->setFont(platform::Font::system(13));
    agree->setTextColor(platform::Color::darkGray());
    form.root->addSubview(agree);
    // The link's title label is the one that gets the underline.
    auto terms = form.addTextButton("服务条款", platform::Rect(termsRow.x() + 110, termsRow.y(), 80, 20),
                                    kLightGrey);
    terms->titleLabel().setFont(platform::Font::system(13));
    terms->addTarget(self, &RegisterViewController::clickUserRead, "clickUserRead:");
    bottomLineLabel = std::static_pointer_cast<platform::Label>(terms->titleLabel().shared_from_this());

    auto toLogin = form.addTextButton("已有账号？去登录", form.nextRow(30), platform::Color::darkGray());
    toLogin->addTarget(self, &RegisterViewController::clickGotoLogin, "clickGotoLogin:");
}

}  // namespace pelvar
