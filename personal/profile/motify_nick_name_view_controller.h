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
    std::string typeName() const override { return "MotifyNickNameViewController"; }
    void loadView() override;
    void viewDidLoad() override;

    void clickSaveButton();

    std::weak_ptr<platform::Button> saveButton;
    std::weak_ptr<platform::TextField> theNicknameLabel;
};

}  // namespace pelvar
