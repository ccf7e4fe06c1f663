#pragma once
// The password editor: the old password, the new one and its confirmation.

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

class MotifyPasswordViewController : public platform::ViewController {
public:
    MotifyPasswordViewController();
    void loadView() override;

    // Nothing while a change is under way or done.
    void clickMotifyButton();

    std::weak_ptr<platform::Button> motifyPasswordButton;
    std::weak_ptr<platform::TextField> theOldPasswordTextField;
    std::weak_ptr<platform::TextField> theNewPasswordTextField;
    std::weak_ptr<platform::TextField> theComfirmPasswordTextField;

private:
};

}  // namespace pelvar
