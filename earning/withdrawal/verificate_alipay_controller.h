#pragma once
// The withdrawal to the bound Alipay account: "支付宝提现", with the bound
// account shown and a button that opens the Alipay binding to change it.

#include "earning/withdrawal/withdrawal_form.h"

namespace pelvar {

class VerificateAlipayController : public WithdrawalForm {
public:
    // The storyboard's actions.
    void clickApplyButton() { applyForWithdrawal(); }
    // Pushes the Alipay binding form ("BindAliPayViewController" of "Personal").
    void clickChangeCountButton();

    // The balance and the bound account.
    void creatContentOfView() override;

    std::shared_ptr<platform::Label> alipayCountLabel;
    std::shared_ptr<platform::TextField> choseCountTextfile;
    std::shared_ptr<platform::Button> changeCountButton;
    std::shared_ptr<platform::Button> applyButton() const { return applyButton_; }

protected:
    std::string formTitle() const override { return "支付宝提现"; }
    std::shared_ptr<platform::TextField> amountField() const override { return choseCountTextfile; }
    std::vector<std::shared_ptr<platform::TextField>> requiredFields() const override { return {choseCountTextfile}; }
    std::vector<std::pair<std::string, std::string>> applicationParameters() const override;
    std::vector<std::shared_ptr<platform::TextField>> fieldsEmptiedAfterAcceptance() const override {
        return {choseCountTextfile};
    }
    double buildScene(platform::View& root, double top) override;
    std::string applyActionName() const override { return "clickApplyButton:"; }
};

}  // namespace pelvar
