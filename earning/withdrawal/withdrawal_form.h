#pragma once
// What the three withdrawal forms share: the withdrawable balance of the
// last pre-check, an amount picked from the allowed amounts on a wheel that
// slides up from the bottom, the checks on the device, the application to
// the content service and, once it is accepted, the lowered balance.
// Each form names its title, fields and parameters.

#include <memory>
#include <string>
#include <vector>

#include "core/models/apply_model.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/user_action.h"
#include "platform/kit/wheel_picker.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

inline constexpr const char* kIncompleteWithdrawalText = "请输入完整的提现信息";
inline constexpr const char* kAboveBalanceText = "提现金额超出可用余额";
inline constexpr const char* kNotAnAllowedAmountText = "提现金额不在可选类型里";
inline constexpr const char* kWithdrawalAcceptedText = "提现申请成功";

class WithdrawalForm : public platform::ViewController,
                       public platform::TextFieldDelegate,
                       public platform::WheelPickerDelegate {
public:
    // Seconds the picker takes to slide in and out.
    static constexpr double kPickerSlideDuration = 0.5;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    platform::StatusBarStyle preferredStatusBarStyle() const override { return platform::StatusBarStyle::LightContent; }

    // Title and colours.
    void setUpUI();
    // The balance (and what else the form shows) from the global pre-check record.
    virtual void creatContentOfView();

    // Text field delegate: the amount field opens the picker instead of a keyboard.
    void textFieldDidBeginEditing(platform::TextField& field) override;
    // The picker's done callback.
    void wheelPickerDidFinish(platform::WheelPicker& picker, const std::string& entry) override;
    // A finger on the form's background.
    void touchesBegan();

    // The apply action: the checks, then the application; nothing while an
    // application of the account is under way, from this form or another.
    void applyForWithdrawal();
    void startHttpRequestOfDeposit(UserActionTicketPtr ticket);
    // After an accepted application: the new balance shown and kept in the
    // global pre-check record, the inputs emptied.
    void updateContentOfViewWithRestMoney(const std::string& restMoney);
    bool isApplicationUnderWay() const { return UserActions::isUnderWay(UserAction::withdrawal); }

    std::shared_ptr<platform::WheelPicker> pickView() const { return pickView_; }
    std::shared_ptr<platform::Label> balanceLabel() const { return restCountLabel; }
    std::shared_ptr<platform::Button> applyControl() const { return applyButton_; }

    // Outlets every form has.
    std::shared_ptr<platform::Label> restCountLabel;

    // The global pre-check record (a new empty one when there is none).
    static std::shared_ptr<ApplyModel> currentApplyModel();

protected:
    // What differs between the forms.
    virtual std::string formTitle() const = 0;
    virtual std::shared_ptr<platform::TextField> amountField() const = 0;
    // The inputs that must not be empty, in the order they are checked.
    virtual std::vector<std::shared_ptr<platform::TextField>> requiredFields() const = 0;
    // The application's parameters after "uid", in order.
    virtual std::vector<std::pair<std::string, std::string>> applicationParameters() const = 0;
    // The inputs emptied after an accepted application.
    virtual std::vector<std::shared_ptr<platform::TextField>> fieldsEmptiedAfterAcceptance() const = 0;
    // The form's own views, below the balance; returns the bottom edge used.
    virtual double buildScene(platform::View& root, double top) = 0;
    // The apply button's title and action name.
    virtual std::string applyActionName() const = 0;

    std::shared_ptr<platform::TextField> makeField(const std::string& name, const std::string& placeholder,
                                                   platform::Rect frame);
    std::shared_ptr<platform::Label> makeLabel(const std::string& name, const std::string& text, platform::Rect frame);

    std::shared_ptr<platform::Button> applyButton_;

private:
    std::shared_ptr<WithdrawalForm> self();
    void openPicker();
    void dropPicker();
    // The accepted application of `amount`: the global pre-check record's
    // balance lowered by it (also when the form has gone), the form updated.
    static void applicationAnswered(const std::weak_ptr<WithdrawalForm>& form, const DictionaryDataModel& reply,
                                    const std::string& amount);
    // The foot of the screen in the form's view: where the picker rests on and slides out below.
    double screenBottom();

    std::shared_ptr<platform::WheelPicker> pickView_;
};

}  // namespace pelvar
