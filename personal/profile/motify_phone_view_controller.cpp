/*
 * Rebinds the account to a new phone number. The user enters the number and asks for an SMS code,
 * which get_code sends with type "rebind". The number and the code then go to the rebind endpoint.
 * A code reply carrying data starts an SmsCodeCountdown, which holds the code button and the
 * countdown label; both sit in the same frame. A rebind reply carrying data writes the number into
 * the user and login records and persists both. It then posts both reload notifications, rewrites
 * the delegate's label and closes the screen. Each button path first takes its own UserActions
 * ticket.
 */
#include "personal/profile/motify_phone_view_controller.h"

#include "core/global_info.h"
#include "core/messages/unread_flags.h"
#include "core/models/common_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "core/ui/brand_color.h"
#include "personal/profile/bind_phone_view_controller.h"
#include "personal/profile/profile_editor_support.h"
#include "personal/profile/profile_notifications.h"
#include "platform/base/text.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/screen.h"

namespace pelvar {

using namespace profile_editor;

namespace {

constexpr double kMessageDuration = 0.5;
constexpr std::size_t kPhoneLength = 11;

// The message for a phone number that cannot be sent, if any.
std::optional<const char*> phoneProblem(const std::string& phone) {
    // An empty number gets its own message before the length check; a 10-digit number gets
    // "手机号码错误", and exactly 11 UTF-16 units passes.
    if (phone.empty()) return "手机号码不能为空";
    if (platform::utf16Length(phone) != kPhoneLength) return "手机号码错误";
    return std::nullopt;
}

// A code or rebinding reply counts when it carries its data.
bool carriesData(const std::shared_ptr<CommonModel>& reply) { return reply && !reply->data.isNull(); }

}  // namespace

MotifyPhoneViewController::MotifyPhoneViewController() {
    setExtendsUnderTopBar(false);
    setTitle("更换手机号");
}

void MotifyPhoneViewController::loadView() {
    auto root = makeRoot();
    setView(root);
    // One typed pointer to this controller serves as field delegate, button target and owner for
    // every control below.
    auto self = std::static_pointer_cast<MotifyPhoneViewController>(shared_from_this());
    auto phone = makeField("thePhoneLabel", "请输入新手机号", kFirstRow);
    phone->setKeyboardType(platform::KeyboardType::NumberPad);
    phone->setDelegate(std::static_pointer_cast<platform::TextFieldDelegate>(self));
    root->addSubview(phone);
    thePhoneLabel = phone;

    const double width = platform::Screen::main().size().width;
    auto code = makeField("theVerifyLabel", "请输入验证码", kFirstRow + kRowStep);
    // The makeField frame is replaced with a narrower one. With width W, the field ends at W -
    // 145, and the 120-point side frame starts at W - 135, leaving a 10-point gap.
    code->setFrame(platform::Rect(15, kFirstRow + kRowStep, width - 30 - 130, 44));
    code->setKeyboardType(platform::KeyboardType::NumberPad);
    code->setDelegate(std::static_pointer_cast<platform::TextFieldDelegate>(self));
    root->addSubview(code);
    theVerifyLabel = code;

    const platform::Rect side(width - 15 - 120, kFirstRow + kRowStep, 120, 44);
    auto getCode = platform::Button::make(platform::ButtonType::Custom, side);
    getCode->setTitle(std::string("获取验证码"));
    getCode->setTitleColor(kBrandColor);
    getCode->addTarget(self, &MotifyPhoneViewController::clickGetVerify, "clickGetVerify:");
    root->addSubview(getCode);
    theGetVerifyButton = getCode;

    // The countdown label takes exactly the button's frame and starts hidden, with the 90-second
    // text already set.
    auto countdown = std::make_shared<platform::Label>(side);
    countdown->setName("subTimeLabel");
    countdown->setFont(platform::Font::system(13));
    countdown->setTextAlignment(platform::TextAlignment::Center);
    countdown->setText("90秒后可重新获取");
    countdown->setHidden(true);
    root->addSubview(countdown);
    subTimeLabel = countdown;

    auto save = makeWideButton("确定", kFirstRow + 2 * kRowStep);
    save->addTarget(self, &MotifyPhoneViewController::clickSaveButton, "clickSaveButton:");
    root->addSubview(save);
    saveButton = save;

    // The countdown is created last because it takes the label and button references, which must
    // already be set.
    countdown_ = std::make_shared<SmsCodeCountdown>(subTimeLabel, theGetVerifyButton);
}

void MotifyPhoneViewController::subTimeCount() {
    // Before loadView has run there is no countdown, so a tick does nothing.
    if (countdown_) countdown_->subTimeCount();
}

void MotifyPhoneViewController::clickGetVerify() {
    view()->endEditing(true);
    auto ticket = UserActions::begin(UserAction::phoneCode);
    if (!ticket) return;
    auto field = thePhoneLabel.lock();
    if (!field) return;
    const std::string phone = field->text();
    // The code request uses the same number checks as the save, so a bad number never reaches
    // get_code.
    if (auto problem = phoneProblem(phone)) {
        showMessage(*problem, kMessageDuration);
        return;
    }
    // The code request carries only the number and the type, with no uid.
    RequestParameters parameters{{"phone", phone}, {"type", "rebind"}};
    // The pointer is typed to this class so the reply can reach countdown_.
    std::weak_ptr<MotifyPhoneViewController> weak = std::static_pointer_cast<MotifyPhoneViewController>(shared_from_this());
    NetworkUtil::httpRequest<CommonModel>(
        "POST", Settings::current().accountAddress("/api/user/get_code"), &parameters, true, true, false,
        [weak](std::shared_ptr<CommonModel> reply) {
            if (!carriesData(reply)) return;
            auto screen = weak.lock();
            showMessageOn(screen, "发送成功", kMessageDuration);
            // The countdown starts only after a reply with data, and only while the screen still
            // exists.
            if (screen && screen->countdown_) screen->countdown_->start();
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(std::move(ticket)));
}

void MotifyPhoneViewController::clickSaveButton() {
    view()->endEditing(true);
    auto ticket = UserActions::begin(UserAction::phoneRebinding);
    if (!ticket) return;
    auto phoneField = thePhoneLabel.lock();
    auto codeField = theVerifyLabel.lock();
    if (!phoneField || !codeField) return;
    const std::string phone = phoneField->text();
    if (auto problem = phoneProblem(phone)) {
        showMessage(*problem, kMessageDuration);
        return;
    }
    // The code is only checked for emptiness; its form is left to the service.
    if (codeField->text().empty()) {
        showMessage("验证码不能为空", kMessageDuration);
        return;
    }
    RequestParameters parameters{{"phone", phone}, {"code", codeField->text()}, {"uid", uid()}};
    std::weak_ptr<MotifyPhoneViewController> weak = std::static_pointer_cast<MotifyPhoneViewController>(shared_from_this());
    NetworkUtil::httpRequest<CommonModel>(
        "POST", Settings::current().accountAddress("/api/user/rebind"), &parameters, true, true, false,
        [weak, phone, ticket](std::shared_ptr<CommonModel> reply) {
            if (!carriesData(reply)) return;
            showMessageOn(weak.lock(), "已绑定新手机", kMessageDuration);
            // The number goes into the user record's username, the field the bind screen displays.
            auto user = userRecord();
            auto login = loginRecord();
            user->username = phone;
            login->phone = phone;
            auto& global = GlobalInfo::getInstance();
            global.persistModel(user);
            global.persistModel(login);
            auto& center = platform::NotificationCenter::defaultCenter();
            center.post(kReLoadPersonalViewNotification);
            center.post(kReLoadPersonalInformationViewNotification);
            auto screen = weak.lock();
            // If the screen is gone, the records and notifications are already updated; only the
            // label rewrite and the close are skipped.
            if (!screen) return;
            // The delegate is set only when the screen is reached through the bind screen's segue;
            // otherwise no label is rewritten.
            if (auto bound = screen->delegate.lock()) {
                if (auto label = bound->thePhoneNumber.lock()) label->setText(BindPhoneViewController::phoneText(phone));
            }
            closeLater(screen, ticket);
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(ticket));
}

}  // namespace pelvar
