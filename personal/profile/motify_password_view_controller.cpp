/*
 * Changes the password through three masked fields (old, new and confirmation) and a button that
 * checks them and posts to the update_pwd endpoint. Each password must be at least six UTF-16
 * units long, and the confirmation must equal the new password. On a reply, the user record takes
 * the new password and the screen closes later. A UserActions ticket taken first makes taps do
 * nothing while a change holds the action.
 */
#include "personal/profile/motify_password_view_controller.h"

#include "core/models/common_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "personal/profile/profile_editor_support.h"
#include "platform/base/text.h"

namespace pelvar {

using namespace profile_editor;

namespace {

constexpr double kMessageDuration = 1.0;
constexpr std::size_t kMinPasswordLength = 6;
constexpr const char* kTooShortText = "密码长度不能小于6位";

// Each field is a standard profile field with secure text entry turned on.
std::shared_ptr<platform::TextField> passwordField(const char* name, const char* placeholder, double y) {
    auto field = makeField(name, placeholder, y);
    field->setSecureTextEntry(true);
    return field;
}

}  // namespace

MotifyPasswordViewController::MotifyPasswordViewController() {
    setExtendsUnderTopBar(false);
    setTitle("修改密码");
}

void MotifyPasswordViewController::loadView() {
    auto root = makeRoot();
    setView(root);
    auto old = passwordField("theOldPasswordTextField", "请输入原密码", kFirstRow);
    auto fresh = passwordField("theNewPasswordTextField", "请输入新密码", kFirstRow + kRowStep);
    auto confirm = passwordField("theComfirmPasswordTextField", "请再次输入新密码", kFirstRow + 2 * kRowStep);
    // The fields take rows kFirstRow, kFirstRow + kRowStep and kFirstRow + 2 * kRowStep, and the
    // button takes the fourth row.
    for (const auto& field : {old, fresh, confirm}) root->addSubview(field);
    theOldPasswordTextField = old;
    theNewPasswordTextField = fresh;
    theComfirmPasswordTextField = confirm;
    auto button = makeWideButton("确认修改", kFirstRow + 3 * kRowStep);
    button->addTarget(std::static_pointer_cast<MotifyPasswordViewController>(shared_from_this()),
                      &MotifyPasswordViewController::clickMotifyButton, "clickMotifyButton:");
    root->addSubview(button);
    motifyPasswordButton = button;
}

void MotifyPasswordViewController::clickMotifyButton() {
    auto ticket = UserActions::begin(UserAction::passwordChange);
    if (!ticket) return;
    auto oldField = theOldPasswordTextField.lock();
    auto newField = theNewPasswordTextField.lock();
    auto confirmField = theComfirmPasswordTextField.lock();
    // If any field has been released, the tap does nothing and shows no message.
    if (!oldField || !newField || !confirmField) return;
    const std::string oldPassword = oldField->text();
    const std::string newPassword = newField->text();
    const std::string confirmation = confirmField->text();
    // All three are measured in UTF-16 units, new first; the first short one shows the shared
    // message and stops. "abc12" is 5 units and fails, while six Chinese characters pass.
    for (const std::string* password : {&newPassword, &oldPassword, &confirmation}) {
        if (platform::utf16Length(*password) < kMinPasswordLength) {
            showMessage(kTooShortText, kMessageDuration);
            return;
        }
    }
    // The match is checked only after every length passes, so a short entry always gets the length
    // message first.
    if (confirmation != newPassword) {
        showMessage("新密码两次输入不一致", kMessageDuration);
        return;
    }
    RequestParameters parameters{{"uid", uid()}, {"oldpasswd", oldPassword}, {"passwd", newPassword}};
    // The weak pointer lets a late reply run without keeping the screen alive.
    std::weak_ptr<platform::ViewController> weak = shared_from_this();
    NetworkUtil::httpRequest<CommonModel>(
        "POST", Settings::current().accountAddress("/api/user/update_pwd"), &parameters, false, true, true,
        [weak, newPassword, ticket](std::shared_ptr<CommonModel> reply) {
            // Without a reply the stored password stays unchanged.
            if (!reply) return;
            // Written with all records (the password itself goes to the keychain).
            userRecord()->password = newPassword;
            showMessageOn(weak.lock(), "修改成功", kMessageDuration);
            // The ticket goes on to closeLater, as in the other editors.
            closeLater(weak.lock(), ticket);
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(ticket));
}

}  // namespace pelvar
