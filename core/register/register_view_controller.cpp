/*
 * Drives the registration screen. Each action reads its fields through weak pointers and runs its
 * check on the device before sending a request. Replies are handled on a weakly held self, so a
 * screen that has been released ignores them. The SMS wait lives in a SmsCodeCountdown created in
 * viewDidLoad, and timeCount, theTimer and subTimeCount forward to it, giving defaults before it
 * exists. A confirmed registration continues into autoLogin with the same user-action ticket.
 */
#include "core/register/register_view_controller.h"

#include "core/login/login_manager.h"
#include "core/models/common_model.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/register/register_validation.h"
#include "core/register/servie_tip_web_view_controller.h"
#include "core/register/sms_code_countdown.h"
#include "core/settings.h"
#include "core/ui/greys.h"
#include "platform/kit/brief_text.h"
#include "platform/ui/color.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/text_field.h"

namespace pelvar {
namespace {

constexpr double kBriefTextDuration = 0.5;
const platform::Color kUnderlineColor = kLightGrey;
const platform::Rect kUnderlineFrame(2, 18, 78, 0.5);

std::string textOf(const std::weak_ptr<platform::TextField>& field) {
    auto f = field.lock();
    // A field that has already been released reads as empty, so it fails the empty checks.
    return f ? f->text() : std::string();
}

}  // namespace

RegisterViewController::RegisterViewController() = default;
RegisterViewController::~RegisterViewController() = default;

void RegisterViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    drawUnderline();
    // The countdown is created here, after the outlets are connected, so it gets the label and the
    // button. Before this point, callers get the full wait and no timer.
    countdown_ = std::make_shared<SmsCodeCountdown>(subTimeLabel, theGetVerifyButton);
}

void RegisterViewController::drawUnderline() {
    auto label = bottomLineLabel.lock();
    if (!label) return;
    auto line = std::make_shared<platform::View>(kUnderlineFrame);
    line->setBackgroundColor(kUnderlineColor);
    label->addSubview(line);
}

unsigned long RegisterViewController::timeCount() const {
    return countdown_ ? countdown_->timeCount() : SmsCodeCountdown::kWaitSeconds;
}

std::shared_ptr<platform::Timer> RegisterViewController::theTimer() const {
    return countdown_ ? countdown_->theTimer() : nullptr;
}

void RegisterViewController::subTimeCount() {
    if (countdown_) countdown_->subTimeCount();
}

void RegisterViewController::clickGetVerify() {
    view()->endEditing(true);
    auto ticket = UserActions::begin(UserAction::registrationCode);
    // Without a ticket from UserActions::begin the tap does nothing, and no checks run.
    if (!ticket) return;
    const auto phone = textOf(thePhoneLabel);
    if (auto message = smsCodeRequestValidation(phone)) {
        platform::BriefText::show(message->text, nullptr, message->duration);
        return;
    }
    RequestParameters parameters{{"phone", phone}, {"type", "reg"}};
    std::weak_ptr<RegisterViewController> weakSelf =
        std::static_pointer_cast<RegisterViewController>(shared_from_this());
    NetworkUtil::httpRequest<CommonModel>(
        "POST", Settings::current().accountAddress("/api/user/get_code"), &parameters, true, true, false,
        [weakSelf](const std::shared_ptr<CommonModel>& reply) {
            auto self = weakSelf.lock();
            if (self && reply) self->codeRequestReplied(reply->data);
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(std::move(ticket)));
}

void RegisterViewController::codeRequestReplied(const platform::Value& data) {
    // A null data value counts as no confirmation: neither the countdown nor the message follows.
    if (data.isNull()) return;
    // The wait starts only once the service confirms the request, not when the button is tapped.
    if (countdown_) countdown_->start();
    platform::BriefText::show("发送成功", nullptr, kBriefTextDuration);
}

void RegisterViewController::clickRegisterButton() {
    auto ticket = UserActions::begin(UserAction::registration);
    if (!ticket) return;
    const auto phone = textOf(thePhoneLabel);
    const auto code = textOf(theVerifyLabel);
    const auto password = textOf(thePasswordLabel);
    if (auto message = registrationValidation(phone, code, password)) {
        platform::BriefText::show(message->text, nullptr, message->duration);
        return;
    }
    RequestParameters parameters{{"phone", phone}, {"passwd", password}, {"code", code}};
    // An empty invite field leaves the key out of the request entirely.
    if (auto invite = textOf(theInventLabel); !invite.empty()) parameters["invite"] = invite;
    std::weak_ptr<RegisterViewController> weakSelf =
        std::static_pointer_cast<RegisterViewController>(shared_from_this());
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().accountAddress("/api/user/do_reg"), &parameters, true, true, false,
        [weakSelf, ticket](const std::shared_ptr<DictionaryDataModel>& reply) {
            auto self = weakSelf.lock();
            if (self && reply) self->registrationReplied(reply->err_code.textOr(), ticket);
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(ticket));
}

void RegisterViewController::registrationReplied(const std::string& errCode, UserActionTicketPtr ticket) {
    // Any err_code other than the text "0" stops here without a message.
    if (errCode != "0") return;
    platform::BriefText::show("注册成功", nullptr, kBriefTextDuration);
    autoLogin(std::move(ticket));
}

void RegisterViewController::clickBackButton() { dismissViewController(true); }

void RegisterViewController::clickGotoLogin() {
    // If this screen was opened without the login screen below it, going to login closes it and
    // starts login from the personal screen. Otherwise, going back reveals the login screen.
    if (!noLoginView_) {
        clickBackButton();
        return;
    }
    auto personal = personalViewController();
    dismissViewController(false);
    if (personal) LoginManager::shareManager().loginFrom(personal);
}

void RegisterViewController::clickUserRead() {
    auto terms = std::make_shared<ServieTipWebViewController>();
    // The terms page hides the tab bar and is pushed only when a navigation controller exists;
    // without one, nothing opens.
    terms->setHidesBottomBarWhenPushed(true);
    terms->url = Settings::current().contentAddress("/statement/agreement");
    terms->setTitle("服务条款");
    if (auto navigation = navigationController()) navigation->pushViewController(terms, true);
}

void RegisterViewController::checkPhone() {
    const auto phone = textOf(thePhoneLabel);
    if (phone.empty()) return;
    RequestParameters parameters{{"phone", phone}};
    // Both the reply and any failure are ignored, and an empty phone field sends no request.
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().accountAddress("/api/user/check_reg"), &parameters, true, true, false,
        [](const std::shared_ptr<DictionaryDataModel>&) {}, [](const NetworkFailure&) {});
}

void RegisterViewController::checkInvent() {
    const auto invite = textOf(theInventLabel);
    if (invite.empty()) return;
    RequestParameters parameters{{"invite", invite}};
    // As in checkPhone, the reply is dropped, and an empty invite field sends nothing.
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().accountAddress("/api/user/check_invite"), &parameters, true, true, false,
        [](const std::shared_ptr<DictionaryDataModel>&) {}, [](const NetworkFailure&) {});
}

}  // namespace pelvar
