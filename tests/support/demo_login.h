#pragma once
// Logging the demo account in, as a person does on the login screen on
// display: the phone and password typed into the two fields (replacing what
// they hold) and the login button tapped; the reply is let in.

#include <string>

#include "core/login/login_view_controller.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/finger.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_query.h"
#include "platform/ui/window.h"
#include "services/seed.h"

namespace pelvar::test_support {

// Types the credentials on `login` and taps its login button in `window`;
// false when a field or the button cannot be reached.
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
    platform::RunLoop::main().settle(10);
    return true;
}

// The demo account of the stand-in services.
inline bool logInDemoAccount(platform::Window& window, LoginViewController& login) {
    return logIn(window, login, services::demo::kFirstPhone, services::demo::kFirstPassword);
}

}  // namespace pelvar::test_support
