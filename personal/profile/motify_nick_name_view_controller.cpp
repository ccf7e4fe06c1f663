/*
 * Edits the nickname in one text field and posts it to the account service's update_userinfo
 * endpoint. viewDidLoad fills the field from the login record. clickSaveButton checks the text,
 * sends it and, on a reply, writes it to the login and profile records, persists the login record,
 * posts both reload notifications and closes the screen. A UserActions ticket taken first makes a
 * repeated tap do nothing while a save holds the action.
 */
#include "personal/profile/motify_nick_name_view_controller.h"

#include "core/global_info.h"
#include "core/messages/unread_flags.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "personal/profile/profile_editor_support.h"
#include "personal/profile/profile_notifications.h"
#include "platform/foundation/notification_center.h"

namespace pelvar {
namespace {

constexpr double kMessageDuration = 0.5;

}  // namespace

using namespace profile_editor;

MotifyNickNameViewController::MotifyNickNameViewController() {
    setExtendsUnderTopBar(false);
    setTitle("修改昵称");
}

void MotifyNickNameViewController::loadView() {
    auto root = makeRoot();
    setView(root);
    auto field = makeField("theNicknameLabel", "请输入昵称", kFirstRow);
    root->addSubview(field);
    theNicknameLabel = field;
    auto save = makeWideButton("保存", kFirstRow + kRowStep);
    save->addTarget(std::static_pointer_cast<MotifyNickNameViewController>(shared_from_this()),
                    &MotifyNickNameViewController::clickSaveButton, "clickSaveButton:");
    root->addSubview(save);
    saveButton = save;
}

void MotifyNickNameViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    if (auto field = theNicknameLabel.lock()) field->setText(loginRecord()->nickname.textOr());
}

void MotifyNickNameViewController::clickSaveButton() {
    // Ending editing first commits text still being typed and hides the keyboard before the field
    // is read.
    view()->endEditing(true);
    auto ticket = UserActions::begin(UserAction::nicknameSave);
    if (!ticket) return;
    auto field = theNicknameLabel.lock();
    if (!field) return;
    const std::string nickname = field->text();
    if (nickname.empty()) {
        showMessage("昵称不能为空", kMessageDuration);
        return;
    }
    // An unchanged nickname sends nothing and leaves the screen open without a message.
    if (nickname == loginRecord()->nickname.textOr()) return;
    RequestParameters parameters{{"uid", uid()}, {"nickname", nickname}};
    // A weak reference lets a reply that arrives after the screen is gone run without keeping it
    // alive.
    std::weak_ptr<platform::ViewController> weak = shared_from_this();
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().accountAddress("/api/user/update_userinfo"), &parameters, true, false, false,
        [weak, nickname, ticket](std::shared_ptr<DictionaryDataModel> reply) {
            // A null reply leaves every record as it was and the screen open.
            if (!reply) return;
            showMessageOn(weak.lock(), "修改成功", kMessageDuration);
            auto login = loginRecord();
            login->nickname = nickname;
            GlobalInfo::getInstance().persistModel(login);
            profileRecord()->nickname = nickname;
            // The records are changed before the notifications are posted, so observers reading
            // them on notification see the new nickname.
            auto& center = platform::NotificationCenter::defaultCenter();
            center.post(kReLoadPersonalViewNotification);
            center.post(kReLoadPersonalInformationViewNotification);
            // The captured ticket goes on to closeLater rather than being dropped here.
            closeLater(weak.lock(), ticket);
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(ticket));
}

}  // namespace pelvar
