#pragma once
// Logging the demo account in: as a person does on the login screen on
// display (the phone and password typed into the two fields, replacing what
// they hold, and the login button tapped; the reply is let in), or, for a
// screen that only needs a logged-in account, through the account service
// alone, leaving the global state as a login from the screen does.

#include <memory>
#include <string>

#include "core/global_info.h"
#include "core/login/login_view_controller.h"
#include "core/models/dictionary_data_model.h"
#include "core/models/login_information_model.h"
#include "core/models/user_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "platform/records/json_mapping.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/finger.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_query.h"
#include "platform/ui/window.h"
#include "services/seed.h"

namespace pelvar::test_support {

// Types the credentials on `login` and taps its login button in `window`;
// false when a field or the button cannot be reached or the reply does not
// come in.
inline bool logIn(platform::Window& window, LoginViewController& login, const std::string& phone,
                  const std::string& password) {
    auto phoneField = login.thePhoneLabel.lock();
    auto passwordField = login.thePasswordLabel.lock();
    if (!phoneField || !passwordField) return false;
    phoneField->setText("");
    passwordField->setText("");
    if (!phone.empty() && !platform::Finger::type(*phoneField, phone)) return false;
    if (!password.empty() && !platform::Finger::type(*passwordField, password)) return false;
    auto button = platform::findVisible(window, "clickLoginButton:");
    if (!button || !platform::Finger::tap(*button)) return false;
    return platform::RunLoop::main().settle(10);
}

// The demo account of the stand-in services.
inline bool logInDemoAccount(platform::Window& window, LoginViewController& login) {
    return logIn(window, login, services::demo::kFirstPhone, services::demo::kFirstPassword);
}

// Logs the account in at the account service and stores what the reply
// gives as the login record, the user marked logged in, both archived;
// false when the service does not answer with the account.
inline bool logInThroughTheService(const std::string& phone = services::demo::kFirstPhone,
                                   const std::string& password = services::demo::kFirstPassword) {
    RequestParameters parameters{{"phone", phone}, {"passwd", password}};
    // The answer is held by the callbacks as well as here: one that comes
    // after the wait below has given up writes into it, not into this frame.
    struct Answer {
        bool came = false;
        std::shared_ptr<DictionaryDataModel> reply;
    };
    auto answer = std::make_shared<Answer>();
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().accountAddress("/api/user/login"), &parameters, false, false, false,
        [answer](std::shared_ptr<DictionaryDataModel> r) {
            answer->reply = std::move(r);
            answer->came = true;
        },
        [answer](const NetworkFailure&) { answer->came = true; },
        ReplyRules::forAction(UserActions::begin(UserAction::login)));
    // Only this request is waited for: a reply the test holds elsewhere stays held.
    auto& loop = platform::RunLoop::main();
    if (!loop.settleUntil([&] { return answer->came; }, 10)) return false;
    loop.runUntilIdle();
    const auto reply = answer->reply;
    if (!reply || !reply->data.isDictionary()) return false;
    auto& global = GlobalInfo::getInstance();
    global.setLoginInformationModel(platform::recordFromJson<LoginInformationModel>(reply->data));
    global.userModel()->isLogin = true;
    global.persistModel(global.loginInformationModel());
    global.persistModel(global.userModel());
    return true;
}

}  // namespace pelvar::test_support
