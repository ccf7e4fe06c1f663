/*
 * Declares the page's controller. loadView has to run first to create the label that showAccount
 * fills.
 */
#pragma once
// Alipay bound: shows the bound account.

#include <memory>

#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

class MotifyAliPayViewController : public platform::ViewController {
public:
    MotifyAliPayViewController();
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Weak, because the root view owns the label.
    std::weak_ptr<platform::Label> thePhoneLabel;

private:
    void showAccount();
};

}  // namespace pelvar
