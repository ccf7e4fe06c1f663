// The password reset screen's layout, as its storyboard scene holds it: its
// own back button and title, the four fields, the get-code button with the
// countdown label in its place (hidden while no wait runs) and the reset
// button.

#include "core/password_reset/foget_password_view_controller.h"
#include "core/ui/phone_code_form.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

namespace pelvar {

void FogetPasswordViewController::loadView() {
    PhoneCodeForm form("找回密码");
    setView(form.root);
    auto self = std::static_pointer_cast<FogetPasswordViewController>(shared_from_this());
    form.backButton->addTarget(self, &FogetPasswordViewController::clickBackButton, "clickBackButton:");
    thePhoneLabel = form.phoneField;
    theVerifyLabel = form.codeField;
    theGetVerifyButton = form.getCodeButton;
    form.getCodeButton->addTarget(self, &FogetPasswordViewController::clickGetVerify, "clickGetVerify:");
    subTimeLabel = form.countdownLabel;
    thePasswordLabel = form.addField("thePasswordLabel", "请输入新密码", true);
    theRePasswordLabel = form.addField("theRePasswordLabel", "请再次输入新密码", true);
    form.addMainButton("重置密码")
        ->addTarget(self, &FogetPasswordViewController::clickReSetPassword, "clickReSetPassword:");
}

}  // namespace pelvar
