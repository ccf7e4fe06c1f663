/*
 * Fills one centred label with the profile record's pay account text. loadView builds the label
 * and keeps only a weak handle to it. viewDidLoad and every viewWillAppear refill it, so an
 * account changed elsewhere shows when the page is shown again.
 */
#include "personal/bindings/motify_ali_pay_view_controller.h"

#include "personal/profile/profile_editor_support.h"
#include "platform/ui/screen.h"

namespace pelvar {

using namespace profile_editor;

MotifyAliPayViewController::MotifyAliPayViewController() {
    setExtendsUnderTopBar(false);
    setTitle("支付宝");
}

void MotifyAliPayViewController::loadView() {
    auto root = makeRoot();
    setView(root);
    const double width = platform::Screen::main().size().width;
    auto label = std::make_shared<platform::Label>(platform::Rect(15, kFirstRow, width - 30, 30));
    label->setName("thePhoneLabel");
    label->setTextAlignment(platform::TextAlignment::Center);
    root->addSubview(label);
    thePhoneLabel = label;
}

void MotifyAliPayViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    showAccount();
}

void MotifyAliPayViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    showAccount();
}

void MotifyAliPayViewController::showAccount() {
    // The root view owns the label. If the label is already gone, the refill is skipped.
    if (auto label = thePhoneLabel.lock()) label->setText(profileRecord()->pay_account.textOr());
}

}  // namespace pelvar
