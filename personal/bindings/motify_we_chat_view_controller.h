#pragma once
// WeChat bound: one button that unbinds it.

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

class MotifyWeChatViewController : public platform::ViewController {
public:
    MotifyWeChatViewController();
    void loadView() override;
    void viewDidLoad() override;

    void initView();
    void clickRelieveButton();

    std::weak_ptr<platform::Button> theRelieveButton;
};

}  // namespace pelvar
