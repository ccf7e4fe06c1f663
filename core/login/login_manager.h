#pragma once
// The login state and the two ways it changes from a screen's point of view:
// asking for a login (the login screen is presented over the screen) and
// logging out.

#include <memory>

namespace platform {
class ViewController;
}

namespace pelvar {

class LoginDelegete;

class LoginManager {
public:
    static LoginManager& shareManager();

    // True while somebody is logged in (the saved login flag).
    bool isLogin() const;

    // Presents the login screen over `screen` unless somebody is logged in;
    // the screen, when it is a LoginDelegete, is told the outcome.
    void loginFrom(const std::shared_ptr<platform::ViewController>& screen);

    // Logs out: tells the account service (without waiting for it), clears the
    // login flag, the account and the unread flags, tells `screen` (when it is
    // a LoginDelegete), removes every cookie and unregisters the device from
    // the push service. The phone number and password stay for the next login.
    void leaveAccountFrom(const std::shared_ptr<platform::ViewController>& screen);

    // The screen that last asked for a login or a logout, while it exists.
    std::shared_ptr<LoginDelegete> parentDelegate() const { return parentDelegate_.lock(); }

private:
    LoginManager() = default;
    std::weak_ptr<LoginDelegete> parentDelegate_;
};

}  // namespace pelvar
