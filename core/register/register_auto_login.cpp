// The login that follows a confirmed registration: the same steps as the
// login screen's, then the registration closes (with the login screen below
// it when it came from there).

#include "core/login/new_message_fetch.h"
#include "core/login/logged_in_account.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/notification_names.h"
#include "core/register/register_view_controller.h"
#include "core/settings.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/text_field.h"

namespace pelvar {
namespace {

std::string textOf(const std::weak_ptr<platform::TextField>& field) {
    auto f = field.lock();
    return f ? f->text() : std::string();
}

}  // namespace

void RegisterViewController::autoLogin(UserActionTicketPtr ticket) {
    const auto phone = textOf(thePhoneLabel);
    const auto password = textOf(thePasswordLabel);
    RequestParameters parameters{{"phone", phone}, {"passwd", password}};
    std::weak_ptr<RegisterViewController> weakSelf =
        std::static_pointer_cast<RegisterViewController>(shared_from_this());
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().accountAddress("/api/user/login"), &parameters, false, false, true,
        [weakSelf, phone, password](const std::shared_ptr<DictionaryDataModel>& reply) {
            auto self = weakSelf.lock();
            if (self && reply) self->autoLoginReplied(reply->data, phone, password);
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(std::move(ticket)));
}

void RegisterViewController::autoLoginReplied(const platform::Value& data, const std::string& phone,
                                              const std::string& password) {
    if (!carriesAccount(data)) {
        if (auto d = delegate.lock()) d->loginFail();
        return;
    }

    keepLoggedInAccount(data, phone, password);

    if (auto d = delegate.lock()) d->loginSuccess();
    platform::NotificationCenter::defaultCenter().post(kReLoadPersonalViewNotification);
    startNewMessageFetch();
    closeAfterLogin();
}

void RegisterViewController::closeAfterLogin() {
    if (noLoginView_) {
        dismissViewController(true);
        return;
    }
    // Registration over the login screen over the screen that asked: that
    // screen dismisses both at once.
    auto loginScreen = presentingViewController();
    auto asker = loginScreen ? loginScreen->presentingViewController() : nullptr;
    if (asker) {
        asker->dismissViewController(true);
    } else {
        dismissViewController(true);
    }
}

}  // namespace pelvar
