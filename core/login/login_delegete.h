#pragma once
// What the login flow and the logout tell the screen that asked for them.
// Every operation is optional: the defaults do nothing, so a screen overrides
// only those it cares about and a sender may call any of them.

#include <memory>

namespace pelvar {

class LoginDelegete {
public:
    virtual ~LoginDelegete() = default;

    // A login (or the automatic login after a registration) stored an account.
    virtual void loginSuccess() {}
    // The login reply succeeded but carried no account data.
    virtual void loginFail() {}
    // The user left the login screen with its back button.
    virtual void loginCancel() {}
    // The logout cleared the account locally.
    virtual void leaveAccountSuccess() {}
};

// A screen of the login flow (the login screen, the registration screen): it
// reports to `delegate`, the screen that asked for the login. The login screen
// hands its delegate on to the registration it opens.
class LoginFlowScreen {
public:
    virtual ~LoginFlowScreen() = default;
    std::weak_ptr<LoginDelegete> delegate;
};

}  // namespace pelvar
