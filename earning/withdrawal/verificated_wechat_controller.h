#pragma once
// The withdrawal to the bound WeChat account: "微信提现".

#include "earning/withdrawal/withdrawal_form.h"

namespace pelvar {

class VerificatedWechatController : public WithdrawalForm {
public:
    // The storyboard's apply action.
    void clickApplyButton() { applyForWithdrawal(); }

    // Outlets (the scene's captions and the unused input included).
    std::shared_ptr<platform::Label> restCountTitle, choseCountTitle, remindLabel;
    std::shared_ptr<platform::TextField> choseTextFile, inputTextfile;
    std::shared_ptr<platform::Button> applyButton() const { return applyButton_; }

protected:
    std::string formTitle() const override { return "微信提现"; }
    std::shared_ptr<platform::TextField> amountField() const override { return choseTextFile; }
    std::vector<std::shared_ptr<platform::TextField>> requiredFields() const override { return {choseTextFile}; }
    std::vector<std::pair<std::string, std::string>> applicationParameters() const override;
    std::vector<std::shared_ptr<platform::TextField>> fieldsEmptiedAfterAcceptance() const override {
        return {choseTextFile};
    }
    double buildScene(platform::View& root, double top) override;
    std::string applyActionName() const override { return "clickApplyButton:"; }
};

}  // namespace pelvar
