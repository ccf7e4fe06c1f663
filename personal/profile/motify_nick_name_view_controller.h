#pragma once
// The nickname editor: one field, saved to the account service when it
// differs from the nickname we have.

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

class MotifyNickNameViewController : public platform::ViewController {
public:
    MotifyNickNameViewController();
    void loadView() override;
    void viewDidLoad() override;

    // Nothing while a save is under way or done.
    void clickSaveButton();

    std::weak_ptr<platform::Button> saveButton;
    std::weak_ptr<platform::TextField> theNicknameLabel;

private:
};

}  // namespace pelvar
