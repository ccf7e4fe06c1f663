/*
 * Builds the bound-Alipay form: a label with the bound account, a button that pushes the binding
 * scene, and the amount field. Only the amount is typed. The account and name sent in the
 * application come from the global pre-check record, which creatContentOfView reads again each
 * time the form appears.
 */
#include "earning/withdrawal/verificate_alipay_controller.h"

#include "core/scene_names.h"
#include "core/ui/brand_color.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"

namespace pelvar {

// Only the amount comes from the form. The account and name are read from the record at the moment
// of sending, and nothing here checks them.
std::vector<std::pair<std::string, std::string>> VerificateAlipayController::applicationParameters() const {
    auto apply = currentApplyModel();
    return {{"pay_type", "alipay"},
            {"money", choseCountTextfile->text()},
            {"pay_account", apply->pay_account.textOr()},
            {"pay_name", apply->pay_name.textOr()}};
}

double VerificateAlipayController::buildScene(platform::View& root, double top) {
    const double W = platform::Screen::main().size().width;
    root.addSubview(makeLabel("alipayCountTitle", "支付宝账号", {15, top, 120, 40}));
    alipayCountLabel = makeLabel("alipayCountLabel", "", {135, top, W - 215, 40});
    root.addSubview(alipayCountLabel);
    changeCountButton = platform::Button::make(platform::ButtonType::Custom, {W - 75, top, 60, 40});
    changeCountButton->setName("changeCountButton");
    changeCountButton->setTitle("更换");
    changeCountButton->setTitleColor(kBrandColor);
    // The action captures a weak pointer, so the button, which lives in the form's own view, does
    // not keep the form alive.
    std::weak_ptr<VerificateAlipayController> weak =
        std::static_pointer_cast<VerificateAlipayController>(shared_from_this());
    changeCountButton->addAction(platform::ControlEvent::TouchUpInside, "clickChangeCountButton:",
                                 [weak](platform::Control&) {
                                     if (auto form = weak.lock()) form->clickChangeCountButton();
                                 });
    root.addSubview(changeCountButton);
    root.addSubview(makeLabel("choseCountTitle", "提现金额(元)", {15, top + 50, 120, 40}));
    choseCountTextfile = makeField("choseCountTextfile", "请选择提现金额", {135, top + 50, W - 150, 40});
    root.addSubview(choseCountTextfile);
    return top + 90;
}

void VerificateAlipayController::creatContentOfView() {
    WithdrawalForm::creatContentOfView();
    // This runs after the base fill on every appearance, so an account changed in the binding
    // scene shows when the user comes back to this form.
    alipayCountLabel->setText(currentApplyModel()->pay_account.textOr());
}

void VerificateAlipayController::clickChangeCountButton() {
    auto binding = platform::Storyboard::instantiateScene(kBindAliPayScene);
    auto navigation = navigationController();
    // Nothing happens if the scene can't be made or the form is not inside a navigation
    // controller.
    if (binding && navigation) navigation->pushViewController(binding, true);
}

}  // namespace pelvar
