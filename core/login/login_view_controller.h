#pragma once
// The login screen: phone number and password, checked on the device and
// sent to the account service. A login stores the account, names the device
// to the push service after it, tells the screen that asked and closes.
// It is the root of "LoginNavigationController" in storyboard "Personal".

#include <any>
#include <memory>
#include <string>

#include "core/login/login_delegete.h"
#include "platform/ui/view_controller.h"

namespace platform {
class Button;
class Record;
class TextField;
}  // namespace platform

namespace pelvar {

class LoginViewController : public platform::ViewController, public LoginFlowScreen {
public:
    void loadView() override;
    void viewDidLoad() override;
    void prepareForSegue(platform::StoryboardSegue& segue, const std::any& sender) override;

    // The login button: checks the fields, then sends the login.
    void clickLoginButton();
    // The back button: tells the delegate the user cancelled and closes.
    void clickBackButton();

    std::weak_ptr<platform::TextField> thePhoneLabel;
    std::weak_ptr<platform::TextField> thePasswordLabel;

private:
    void loginReplied(const std::shared_ptr<platform::Record>& reply, const std::string& phone,
                      const std::string& password);
};

}  // namespace pelvar
