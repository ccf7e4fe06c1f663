#pragma once
// The invitation tab's root: the user's invitation code, the QR picture that
// carries the invitation (a long press saves it to the photo album), the
// number of invited friends and the dividend earned from them, and the fixed
// dividend-share line. The code is copied with a tap, the invitation shared
// through the share sheet with the platforms the account service switches
// on; the bar's right button opens the invitation rules, another button the
// invited friends.

#include <memory>
#include <string>
#include <vector>

#include "core/login/login_delegete.h"
#include "core/share/custom_alert_view.h"
#include "core/share/share_manager.h"
#include "core/tab_shell/login_gated_tab_root.h"
#include "core/tab_shell/main_tab_bar_controller.h"
#include "core/user_action.h"
#include "personal/invite/invite_models.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

class RotateRefreshHeader;

inline constexpr const char* kLoginRequiredText = "该功能需登录才能使用";
inline constexpr const char* kCodeCopiedText = "已复制邀请码";
// Said instead of opening the share sheet while the invitation code is unknown.
inline constexpr const char* kCodeNotKnownText = "邀请码尚未获取，请稍后再试";
inline constexpr double kCodeNotKnownSeconds = 1.5;
inline constexpr const char* kSaveQrCodeQuestion = "保存二维码图片至本地相册";
inline constexpr const char* kQrCodeSavedText = "二维码保存成功";
inline constexpr const char* kQrCodeSaveFailedLine = "保存图片失败";

class InviteViewController : public platform::ViewController,
                             public LoginDelegete,
                             public LoginGatedTabRoot,
                             public CustomViewDelegate,
                             public platform::AlertViewDelegate,
                             public ShareManagerDelegate {
public:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setUI();
    void changLabel();
    // Observer of "kReLoadPersonalViewNotification": asks again.
    void reLoadMainScrollView();
    // The invitation figures of the logged-in account.
    void getData();
    // Another account logged in: the previous account's code, picture and
    // figures go; the page shows what a fresh installation shows.
    void forgetPreviousAccount();
    // The share content, then the share sheet; neither while the code is unknown.
    // The share content, then the share sheet over this page; nothing while
    // a share-content request is under way.
    void getCommonShare();
    bool isShareRequestUnderWay() const { return UserActions::isUnderWay(UserAction::invitationShare); }

    // Storyboard actions.
    void btnMyNum(platform::Button& sender);
    void shareBtn(platform::Button& sender);
    void btnInviteFriends(platform::Button& sender);
    void clickRightBarButton();
    void longPressToDo(platform::GestureRecognizer& gesture);
    void saveImageForTwoCode();

    // Login flow begun with this screen.
    void loginSuccess() override;
    void loginCancel() override;
    // Share sheet and share dispatcher.
    void custAlertMethod() override;
    void shareSuccessMethod() override;
    // The save question and the saved notice.
    void alertViewClickedButton(platform::AlertView& alert, long buttonIndex) override;

    // Fields.
    std::shared_ptr<platform::ImageView> ImgBoundce;
    std::shared_ptr<platform::ImageView> twoCodeImageView;
    std::shared_ptr<platform::ScrollView> mainScrollView;
    std::shared_ptr<platform::Label> alertOneLabel;
    std::shared_ptr<platform::Label> btnNum;
    std::vector<std::string> btnArr;
    std::shared_ptr<platform::Label> total_dividendLabel;
    std::shared_ptr<platform::Label> invite_numLabel;
    std::shared_ptr<InviteModel> inviteModel;
    std::shared_ptr<CommonShareDataSubModel> commonShareDataModel;
    std::shared_ptr<platform::Label> remindLabel;

    // The storyboard's buttons and the pull-to-refresh header.
    std::shared_ptr<platform::Button> copyButton() const { return copyButton_; }
    std::shared_ptr<platform::Button> shareButton() const { return shareButton_; }
    std::shared_ptr<platform::Button> friendsButton() const { return friendsButton_; }
    std::shared_ptr<platform::Button> rulesButton() const { return rulesButton_; }
    std::shared_ptr<RotateRefreshHeader> refreshHeader() const { return header_; }
    std::shared_ptr<CustomAlertView> shareSheet() const { return sheet_.lock(); }

    // The QR picture's long press: one second at least.
    static constexpr double kLongPressDuration = 1.0;

private:
    std::shared_ptr<InviteViewController> self();
    void fillPage(const std::shared_ptr<InviteModel>& model);
    // A pull's header ends with the reply's outcome.
    void endPull(bool succeeded);
    // The invitation code, "" while none is known.
    std::string knownCode() const;
    void openShareSheet(const std::shared_ptr<CommonShareDataSubModel>& content);
    void showTabBar(bool shown);

    std::shared_ptr<platform::Button> copyButton_;
    std::shared_ptr<platform::Button> shareButton_;
    std::shared_ptr<platform::Button> friendsButton_;
    std::shared_ptr<platform::Button> rulesButton_;
    std::shared_ptr<RotateRefreshHeader> header_;
    std::weak_ptr<CustomAlertView> sheet_;
    std::weak_ptr<platform::AlertView> saveQuestion_;
    platform::Observation reloadObservation_;
    platform::Observation accountObservation_;
};

}  // namespace pelvar
