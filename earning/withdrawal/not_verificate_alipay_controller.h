#pragma once
// The withdrawal to an Alipay account the user types in: "支付宝提现", with
// the account and the holder's name as inputs. Nothing typed is stored.

#include "earning/withdrawal/withdrawal_form.h"

namespace pelvar {

class NotVerificateAlipayController : public WithdrawalForm {
public:
    // The storyboard's apply action.
    void clickAlipayButton() { applyForWithdrawal(); }

    std::shared_ptr<platform::TextField> alipayCountNumber, alipayUserName;
    // The amount field, a text field despite its name.
    std::shared_ptr<platform::TextField> choseCountLabel;
    std::shared_ptr<platform::Button> alipayButton() const { return applyButton_; }

protected:
    std::string formTitle() const override { return "支付宝提现"; }
    std::shared_ptr<platform::TextField> amountField() const override { return choseCountLabel; }
    std::vector<std::shared_ptr<platform::TextField>> requiredFields() const override {
        return {alipayCountNumber, alipayUserName, choseCountLabel};
    }
    std::vector<std::pair<std::string, std::string>> applicationParameters() const override;
    std::vector<std::shared_ptr<platform::TextField>> fieldsEmptiedAfterAcceptance() const override {
        return {alipayCountNumber, alipayUserName, choseCountLabel};
    }
    double buildScene(platform::View& root, double top) override;
    std::string applyActionName() const override { return "clickAlipayButton:"; }
};

}  // namespace pelvar
