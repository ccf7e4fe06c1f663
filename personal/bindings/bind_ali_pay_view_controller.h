#pragma once
// Binds an Alipay account for withdrawals: the account and its holder's name.

#include <memory>

#include "platform/ui/text_field.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

class BindAliPayViewController : public platform::ViewController {
public:
    BindAliPayViewController();
    void loadView() override;

    void clickBindButton();

    // The Alipay account (the field keeps its historical name).
    std::weak_ptr<platform::TextField> thePhoneLabel;
    std::weak_ptr<platform::TextField> theNameLabel;
};

}  // namespace pelvar
