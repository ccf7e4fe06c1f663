#pragma once
// The income overview, root of the "收入" tab: the logged-in user's balance
// and today's and yesterday's earnings and dividends as the content service
// reports them, refreshed on every appearance and every pull. The last
// report is kept in the income record's archive and shown again after a
// failed request. It opens the earning guide, the income details, the
// withdrawal records, the income ranking and, after the withdrawal
// pre-check, the withdrawal form the user's pay type calls for.

#include <memory>
#include <string>

#include "core/login/login_delegete.h"
#include "core/models/apply_model.h"
#include "core/models/income_model.h"
#include "core/tab_shell/login_gated_tab_root.h"
#include "core/ui/in_flight_action.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/scene_name.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

class RotateRefreshHeader;

// The text shown while nobody is logged in.
inline constexpr const char* kIncomeLoginRequiredText = "该功能需登录才能使用";
// The smallest balance, in yuan, from which a withdrawal can start.
inline constexpr float kSmallestWithdrawalBalance = 10.0f;

class IncomeIndexController : public platform::ViewController,
                              public platform::ActionSheetDelegate,
                              public LoginDelegete,
                              public LoginGatedTabRoot {
public:
    // Tags of the three content buttons.
    enum ContentButtonTag { kIncomeDetailTag = 1, kIncomeRecordTag = 2, kDepositTag = 3 };

    platform::StatusBarStyle preferredStatusBarStyle() const override { return platform::StatusBarStyle::LightContent; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Login outcomes when this page asked for the login.
    void loginSuccess() override;
    void loginCancel() override;

    // The income request; also the refresh header's action.
    void startHttpRequestOfUserCount();
    // Fills the five value labels from `model` (empty labels for none).
    void updatelViewContentWithModel(const std::shared_ptr<IncomeModel>& model);
    // Another account logged in: the previous account's overview and
    // pre-check go; the page shows what a fresh installation shows.
    void forgetPreviousAccount();

    // Bar buttons and content buttons.
    void clickLeftBarButton();
    void clickRightBarButton();
    void clickDepositButton(platform::Button& sender);
    // The withdrawal pre-check.
    // The withdrawal pre-check; none while one is under way. Its record is
    // kept whatever the page shows by then; the pay-type sheet opens only
    // over this page.
    void startHttpRequestOfApplyType();
    bool isPrecheckUnderWay() const { return prechecking_.isUnderWay(); }
    // The pay-type choice: 0 WeChat, 1 Alipay, anything else nothing.
    void actionSheetClickedButton(platform::ActionSheet& sheet, long buttonIndex) override;

    // Colours, bar buttons and title.
    void setUpUI();
    // The layout of larger phones, once at loading.
    void judgeSizeOfDevice();
    void setScaleWidth(float width, float height);
    void updateTop();

    // State.
    std::shared_ptr<ApplyModel> applyModel() const { return applyModel_; }
    std::shared_ptr<IncomeModel> mod() const { return mod_; }
    std::shared_ptr<platform::Label> remindLabel() const { return remindLabel_; }
    std::shared_ptr<RotateRefreshHeader> refreshHeader() const { return header_; }

    // Outlets.
    std::shared_ptr<platform::ScrollView> screllView;
    std::shared_ptr<platform::Label> restCountLabel, todayIncomeLabel, yesterdayIncomeLabel, todayBonusLabel,
        yesterdayBonusLabel;
    std::shared_ptr<platform::Label> restCountTitle, incomeTitleOne, incomeTitleTwo, incomeTitleThree,
        incomeTitleFour, remindTitle;
    std::shared_ptr<platform::Button> incomeDetail, incomeRecord, depositButton;
    std::shared_ptr<platform::View> horizontalLine, verticalLine;
    platform::LayoutConstraint ContentSizeOfScrollView;
    platform::LayoutConstraint detailHeight, detailWidth, recordHeight, recordWidth, todayWidth, todayHeight,
        todayMoneyH, todayMoneyW, todayBonus, todayBounsW, todayMoneyBonusH, todayBonusW, yesDayH, yesDayW,
        yesDayMoneyH, yesDayMoneyW, yesDayBonusH, yesDayBonusW, yesDayBonusMoneyH, yesDayBonusMoneyW,
        depositButtonH, depositButtonW, HorViewW, VeriH;
    platform::LayoutConstraint horiTop, todayTop, yesdayTop, vriTop, depositTop;

    // Places the content from the constraints.
    void layoutContent();

private:
    std::shared_ptr<IncomeIndexController> self();
    void pushWebPage(const std::string& title, const std::string& path);
    void pushIncomeScreen(const platform::SceneName& scene);
    void setEveryContentViewHidden(bool hidden);
    void incomeRequestFailed();

    std::shared_ptr<ApplyModel> applyModel_;
    InFlightAction prechecking_;
    std::shared_ptr<IncomeModel> mod_;
    std::shared_ptr<platform::Label> remindLabel_;
    std::shared_ptr<RotateRefreshHeader> header_;
    platform::Observation accountObservation_;
};

}  // namespace pelvar
