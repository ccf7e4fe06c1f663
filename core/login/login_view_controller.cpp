/*
 * Runs the login screen. viewDidLoad fills the fields from the saved credentials and adds the back
 * button. clickLoginButton takes the single login ticket, checks the fields and posts them.
 * loginReplied stores the account, tells the delegate, closes the screen and starts the message
 * fetch. prepareForSegue passes the delegate on to the registration.
 */
#include "core/login/login_view_controller.h"

#include "core/global_info.h"
#include "core/login/login_delegete.h"
#include "core/login/login_validation.h"
#include "core/login/new_message_fetch.h"
#include "core/login/logged_in_account.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/notification_names.h"
#include "core/scene_names.h"
#include "core/settings.h"
#include "core/tab_shell/screen_hook.h"
#include "platform/foundation/notification_center.h"
#include "platform/kit/brief_text.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/text_field.h"

namespace pelvar {
namespace {

constexpr double kBriefTextDuration = 0.5;

// A field already released reads as empty, which the validation then reports.
std::string textOf(const std::weak_ptr<platform::TextField>& field) {
    auto f = field.lock();
    return f ? f->text() : std::string();
}

}  // namespace

void LoginViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // shared_from_this requires the screen to be owned by a shared_ptr by the time viewDidLoad
    // runs.
    auto self = std::static_pointer_cast<LoginViewController>(shared_from_this());
    auto back = platform::BarButtonItem::withImage(
        platform::Image::named(kBackImageName).withRenderingMode(platform::ImageRenderingMode::AlwaysOriginal));
    back->setTarget(self, &LoginViewController::clickBackButton, "clickBackButton:");
    navigationItem().setLeftBarButtonItem(back);

    const auto user = GlobalInfo::getInstance().userModel();
    // The user model is used without a check, so it must exist before the screen loads.
    if (auto phone = thePhoneLabel.lock()) phone->setText(user->username.textOr());
    if (auto password = thePasswordLabel.lock()) password->setText(user->password.textOr());
}

void LoginViewController::clickLoginButton() {
    // One login at a time: a second tap, or the screen opened again, while
    // the first is under way sends nothing.
    auto ticket = UserActions::begin(UserAction::login);
    if (!ticket) return;
    const auto phone = textOf(thePhoneLabel);
    const auto password = textOf(thePasswordLabel);
    // On a failed check nothing is sent, and the message shows for half a second.
    if (auto message = loginValidationMessage(phone, password)) {
        platform::BriefText::show(*message, nullptr, kBriefTextDuration);
        return;
    }
    view()->endEditing(true);

    RequestParameters parameters{{"phone", phone}, {"passwd", password}};
    // The reply callback holds the screen weakly, so a screen gone before the reply does not
    // handle it.
    std::weak_ptr<LoginViewController> weakSelf = std::static_pointer_cast<LoginViewController>(shared_from_this());
    NetworkUtil::httpRequest(
        "POST", Settings::current().accountAddress("/api/user/login"), &parameters, DictionaryDataModel::type(), true,
        false, true,
        [weakSelf, phone, password](const platform::RecordPtr& reply) {
            if (auto self = weakSelf.lock()) self->loginReplied(reply, phone, password);
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(std::move(ticket)));
}

void LoginViewController::loginReplied(const std::shared_ptr<platform::Record>& reply, const std::string& phone,
                                       const std::string& password) {
    auto envelope = std::dynamic_pointer_cast<DictionaryDataModel>(reply);
    const platform::Value* data = envelope ? &envelope->data : nullptr;
    // A reply that is not a DictionaryDataModel, or whose data has no valid id, counts as a failed
    // login.
    const bool hasAccount = data && carriesAccount(*data);
    if (!hasAccount) {
        if (auto d = delegate.lock()) d->loginFail();
        return;
    }

    // The account is stored before loginSuccess, so the delegate already finds isLogin true.
    keepLoggedInAccount(*data, phone, password);

    if (auto d = delegate.lock()) d->loginSuccess();
    dismissViewController(true);
    platform::NotificationCenter::defaultCenter().post(kReLoadPersonalViewNotification);
    startNewMessageFetch();
}

void LoginViewController::clickBackButton() {
    if (auto d = delegate.lock()) d->loginCancel();
    dismissViewController(true);
}

void LoginViewController::prepareForSegue(platform::StoryboardSegue& segue, const std::any& sender) {
    (void)sender;
    // Only the registration segue gets the delegate, so the registration reports to the same
    // screen that asked for the login.
    if (segue.identifier() != kGotoRegisterSegue) return;
    auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(segue.destinationViewController());
    if (!navigation || navigation->viewControllers().empty()) return;
    if (auto registration = std::dynamic_pointer_cast<LoginFlowScreen>(navigation->viewControllers().front())) {
        registration->delegate = delegate;
    }
}

}  // namespace pelvar
