// The invitation tab's page, its two requests, copying, saving and sharing.
#include "personal/invite/invite_view_controller.h"

#include <cstdio>

#include "core/app_delegate.h"
#include "core/global_info.h"
#include "core/login/login_manager.h"
#include "core/messages/unread_flags.h"
#include "core/models/login_information_model.h"
#include "core/network_util.h"
#include "core/rotate_refresh_header.h"
#include "core/scene_names.h"
#include "core/settings.h"
#include "core/ui/brand_color.h"
#include "core/ui/greys.h"
#include "core/ui_util.h"
#include "personal/invite/invite_friends_regulation_web_view_view_controller.h"
#include "personal/invite/invite_texts.h"
#include "personal/log_areas.h"
#include "platform/kit/brief_text.h"
#include "platform/kit/image_loader.h"
#include "platform/kit/pasteboard.h"
#include "platform/kit/photo_album.h"
#include "platform/kit/refresh_header.h"
#include "platform/kit/view_snapshot.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/bar_button_item.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"

namespace pelvar {
namespace {

// Both requests go to the account service address built from these paths.
constexpr const char* kInfoPath = "/api/invite/get_info";
constexpr const char* kSharePath = "/api/common/share";
// Sent as the share request's "app" parameter.
constexpr const char* kShareApp = "pelvar";

// The layout is sized from the main screen, not from the view's own bounds.
double screenWidth() { return platform::Screen::main().size().width; }
double screenHeight() { return platform::Screen::main().size().height; }

// The logged-in account's id, or "" when nobody is logged in; getData sends it either way.
std::string loggedInUid() {
    auto info = GlobalInfo::getInstance().loginInformationModel();
    return info ? inviteText(info->id) : std::string();
}

// Prefers the app delegate's window and falls back to the key window; the share sheet is shown on
// it.
std::shared_ptr<platform::View> applicationWindow() {
    if (auto app = AppDelegate::current(); app && app->window) return app->window;
    return platform::Application::shared().keyWindow();
}

// Every label made here is centred in its frame.
std::shared_ptr<platform::Label> makeLabel(platform::Rect frame, double fontSize, platform::Color colour,
                                           const std::string& name) {
    auto label = std::make_shared<platform::Label>(frame);
    label->setFont(platform::Font::system(fontSize));
    label->setTextColor(colour);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setName(name);
    return label;
}

// A white title on the brand colour; the friends button recolours its background afterwards.
std::shared_ptr<platform::Button> makeButton(platform::Rect frame, const std::string& title, const std::string& name) {
    auto button = platform::Button::make(platform::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(platform::Color::whiteColor());
    button->setBackgroundColor(kBrandColor);
    button->setName(name);
    return button;
}

}  // namespace

// Works only once the controller is owned by a shared_ptr, since it goes through shared_from_this;
// every caller here runs from loadView on.
std::shared_ptr<InviteViewController> InviteViewController::self() {
    return std::static_pointer_cast<InviteViewController>(shared_from_this());
}

// The page the storyboard lays out inside the scroll view.
void InviteViewController::loadView() {
    // The base call comes first, so view() exists before anything is added to it.
    platform::ViewController::loadView();
    const double W = screenWidth();
    auto root = view();
    root->setBackgroundColor(platform::Color::whiteColor());
    // It is left without a frame here; setUI gives it one.
    mainScrollView = std::make_shared<platform::ScrollView>();
    mainScrollView->setName("mainScrollView");
    root->addSubview(mainScrollView);

    const platform::Color caption = kMiddleGrey;
    auto numCaption = makeLabel({0, 12, W / 2, 20}, 13, caption, "inviteNumCaption");
    numCaption->setText("已邀请好友");
    mainScrollView->addSubview(numCaption);
    auto dividendCaption = makeLabel({W / 2, 12, W / 2, 20}, 13, caption, "totalDividendCaption");
    dividendCaption->setText("累计分红");
    mainScrollView->addSubview(dividendCaption);
    invite_numLabel = makeLabel({0, 34, W / 2, 30}, 22, kBrandColor, "invite_numLabel");
    mainScrollView->addSubview(invite_numLabel);
    total_dividendLabel = makeLabel({W / 2, 34, W / 2, 30}, 22, kBrandColor, "total_dividendLabel");
    mainScrollView->addSubview(total_dividendLabel);

    // The bordered 170 square frames the 160 QR view by 5 on each side: on a 375 screen, x is
    // 102.5 against 107.5 and y is 80 against 85.
    ImgBoundce = std::make_shared<platform::ImageView>(platform::Rect((W - 170) / 2, 80, 170, 170));
    ImgBoundce->setName("ImgBoundce");
    mainScrollView->addSubview(ImgBoundce);
    twoCodeImageView = std::make_shared<platform::ImageView>(platform::Rect((W - 160) / 2, 85, 160, 160));
    twoCodeImageView->setName("twoCodeImageView");
    twoCodeImageView->setBackgroundColor(platform::Color::whiteColor());
    mainScrollView->addSubview(twoCodeImageView);
    auto hint = makeLabel({0, 252, W, 18}, 11, platform::Color::gray(), "saveHintLabel");
    hint->setText("长按二维码可保存到相册");
    mainScrollView->addSubview(hint);

    // The code line and the copy button share one frame; the button is added later, so it lies on
    // top and takes the taps on the text.
    btnNum = makeLabel({0, 280, W, 24}, 15, platform::Color::black(), "btnNum");
    mainScrollView->addSubview(btnNum);
    copyButton_ = platform::Button::make(platform::ButtonType::Custom, {0, 280, W, 24});
    copyButton_->setName("copyButton");
    copyButton_->addTarget(self(), &InviteViewController::btnMyNum, "btnMyNum:");
    mainScrollView->addSubview(copyButton_);

    // changLabel fills it once with the styled dividend line.
    alertOneLabel = makeLabel({0, 312, W, 20}, 13, platform::Color::gray(), "alertOneLabel");
    mainScrollView->addSubview(alertOneLabel);

    // The buttons sit at 350 and 402 and are 40 high, so the page ends at 442, inside the 500
    // content height that setUI sets.
    shareButton_ = makeButton({20, 350, W - 40, 40}, "分享邀请", "shareButton");
    shareButton_->addTarget(self(), &InviteViewController::shareBtn, "shareBtn:");
    mainScrollView->addSubview(shareButton_);
    friendsButton_ = makeButton({20, 402, W - 40, 40}, "我邀请的好友", "friendsButton");
    friendsButton_->setBackgroundColor(platform::Color::rgb(255, 153, 0));
    friendsButton_->addTarget(self(), &InviteViewController::btnInviteFriends, "btnInviteFriends:");
    mainScrollView->addSubview(friendsButton_);
}

void InviteViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // Every observer and block holds the controller weakly and does nothing once it has gone.
    std::weak_ptr<InviteViewController> weak = self();
    reloadObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        kReLoadPersonalViewNotification, [weak](const platform::Notification&) {
            if (auto screen = weak.lock()) screen->reLoadMainScrollView();
        });
    accountObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        kAccountRecordsResetNotification, [weak](const platform::Notification&) {
            if (auto screen = weak.lock()) screen->forgetPreviousAccount();
        });
    // endPull checks header_ and whether it is refreshing, so this first load never touches the
    // header.
    setUI();
    navigationItem().setTitleView(std::make_shared<platform::ImageView>(platform::Image::named("InviteTitleImage")));
    getData();
    // A pull asks again; the header stops in endPull on a reply or a failure, or in the
    // dropped-reply rule.
    header_ = UIUtil::getInstance().getRotateAnimationHeaderWithRefreshingBlock([weak] {
        auto screen = weak.lock();
        if (!screen) return;
        // The header ends when the reply comes (endPull).
        screen->getData();
    });
    platform::RefreshHeader::install(*mainScrollView, header_);
}

void InviteViewController::setUI() {
    const double W = screenWidth(), H = screenHeight();
    // The height is the screen less 113, e.g. 554 on a 667 screen; the fixed 500 content height
    // scrolls only when that is shorter.
    mainScrollView->setFrame({0, 0, W, H - 64 - 49});
    mainScrollView->setContentSize({W, 500});

    twoCodeImageView->setUserInteractionEnabled(true);
    auto press = std::make_shared<platform::LongPressGestureRecognizer>();
    // The press must last kLongPressDuration before longPressToDo sees the Began state.
    press->setMinimumPressDuration(kLongPressDuration);
    press->addTarget(self(), &InviteViewController::longPressToDo, "longPressToDo:");
    twoCodeImageView->addGestureRecognizer(press);

    changLabel();
    ImgBoundce->layer().setBorderWidth(1);
    ImgBoundce->layer().setBorderColor(platform::Color::rgb(220, 220, 220));

    // The rules button in the navigation bar opens the rules page through clickRightBarButton.
    rulesButton_ = platform::Button::make(platform::ButtonType::Custom, {0, 0, 25, 25});
    rulesButton_->setBackgroundImage(platform::Image::named("头部-邀请规则"));
    rulesButton_->setName("rulesButton");
    rulesButton_->addTarget(self(), &InviteViewController::clickRightBarButton, "clickRightBarButton");
    navigationItem().setRightBarButtonItem(platform::BarButtonItem::withCustomView(rulesButton_));

    const platform::Rect bounds = view()->bounds();
    remindLabel = std::make_shared<platform::Label>(platform::Rect(0, 0, 200, 30));
    remindLabel->setBackgroundColor(platform::Color::whiteColor());
    // Centred across, 64 above the view's centre; it stays hidden until loginCancel shows it in
    // place of the page.
    remindLabel->setCenter({bounds.x() + bounds.width() / 2, bounds.y() + bounds.height() / 2 - 64});
    remindLabel->setTextAlignment(platform::TextAlignment::Center);
    remindLabel->setTextColor(kBrandColor);
    remindLabel->setText(kLoginRequiredText);
    remindLabel->setName("remindLabel");
    view()->addSubview(remindLabel);
    remindLabel->setHidden(true);
}

void InviteViewController::changLabel() { alertOneLabel->setAttributedText(dividendShareLine()); }

void InviteViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // The tab bar is shown on every appearance, since an open share sheet hides it.
    showTabBar(true);
    // Only a logged-in account uncovers the page; otherwise both views stay as they were.
    if (LoginManager::shareManager().isLogin()) {
        remindLabel->setHidden(true);
        mainScrollView->setHidden(false);
    }
}

void InviteViewController::showTabBar(bool shown) {
    auto tabs = tabBarController();
    // There is nothing to do outside a tab bar controller.
    if (!tabs) return;
    tabs->tabBar().setHidden(!shown);
    if (shown) tabs->updateTabBarVisibility();
}

void InviteViewController::loginCancel() {
    mainScrollView->setHidden(true);
    remindLabel->setHidden(false);
}

void InviteViewController::loginSuccess() {
    remindLabel->setHidden(true);
    mainScrollView->setHidden(false);
}

// On the reload notification, the figures, code and QR picture are fetched again.
void InviteViewController::reLoadMainScrollView() { getData(); }

void InviteViewController::getData() {
    RequestParameters parameters{{"uid", loggedInUid()}};
    std::weak_ptr<InviteViewController> weak = self();
    NetworkUtil::httpRequest<InviteViewModel>(
        "POST", Settings::current().accountAddress(kInfoPath), &parameters,
        /*withShowLoding=*/false, /*withSSL=*/false, /*screemLock=*/false,
        [weak](std::shared_ptr<InviteViewModel> reply) {
            // No decoded reply: the pull stops as failed, and the page keeps what it shows.
            if (!reply) {
                if (auto screen = weak.lock()) screen->endPull(false);
                return;
            }
            auto model = reply->data;
            // The page is filled on the main run loop, whichever thread the reply arrives on.
            platform::RunLoop::main().post([weak, model] {
                auto screen = weak.lock();
                if (!screen) return;
                // fillPage runs before endPull, so the pull ends on a page that is already filled.
                screen->fillPage(model);
                screen->endPull(true);
            });
        },
        [weak](const NetworkFailure&) {
            if (auto screen = weak.lock()) screen->endPull(false);
        },
        // Another account's code and figures: nothing of them is shown or kept.
        ReplyRules().whenDropped([weak] {
            // Stops the pull directly rather than through endPull's refreshHeader call.
            auto screen = weak.lock();
            if (screen && screen->header_) screen->header_->endRefreshing();
        }));
}

void InviteViewController::endPull(bool succeeded) {
    // Only a running pull is ended; loads from viewDidLoad, the notifications or the share button
    // leave the header alone.
    if (header_ && header_->isRefreshing()) UIUtil::getInstance().refreshHeader(header_, succeeded);
}

void InviteViewController::forgetPreviousAccount() {
    // With both records gone, knownCode reads "", so copying does nothing and sharing asks for the
    // information again.
    inviteModel.reset();
    commonShareDataModel.reset();
    total_dividendLabel->setText(std::string());
    invite_numLabel->setText(std::string());
    btnNum->setAttributedText({});
    // A picture of the previous account's still loading is not shown either.
    platform::ImageLoader::shared().loadImage(*twoCodeImageView, std::string());
}

std::string InviteViewController::knownCode() const {
    return inviteModel ? inviteText(inviteModel->code) : std::string();
}

void InviteViewController::fillPage(const std::shared_ptr<InviteModel>& model) {
    // A reply without figures leaves an empty record: the texts show no values.
    inviteModel = model ? model : std::make_shared<InviteModel>();
    // For example, total_dividend "12.5" and invite_num "3" show "￥12.5" and "3人"; missing fields
    // leave just "￥" and "人".
    total_dividendLabel->setText("￥" + inviteText(inviteModel->total_dividend));
    invite_numLabel->setText(inviteText(inviteModel->invite_num) + "人");
    btnNum->setAttributedText(inviteCodeLine(inviteText(inviteModel->code)));
    platform::ImageLoader::shared().loadImage(*twoCodeImageView, inviteText(inviteModel->qrcode),
                                              platform::Image::named("default_ImageBG"));
}

void InviteViewController::btnMyNum(platform::Button&) {
    const std::string code = knownCode();
    // Without a code, nothing is copied and no alert shows.
    if (code.empty()) return;
    platform::Pasteboard::general().setString(code);
    auto alert = std::make_shared<platform::AlertView>("", kCodeCopiedText, std::weak_ptr<platform::AlertViewDelegate>(),
                                                       std::nullopt, std::vector<std::string>{"确定"});
    alert->show();
}

// Saving the QR picture.

void InviteViewController::longPressToDo(platform::GestureRecognizer& gesture) {
    // A long press reports several states; only Began asks, so one press gives one question.
    if (gesture.state() != platform::GestureState::Began) return;
    // Offers "取消" and "确定"; alertViewClickedButton saves for any button index but 0.
    auto alert = std::make_shared<platform::AlertView>("", kSaveQrCodeQuestion, self(), std::string("取消"),
                                                       std::vector<std::string>{"确定"});
    // Kept weakly and read through lock, so alertViewClickedButton can tell this question from the
    // saved notice, whose delegate is also this controller.
    saveQuestion_ = alert;
    alert->show();
}

void InviteViewController::alertViewClickedButton(platform::AlertView& alert, long buttonIndex) {
    // Only the save question saves; the saved notice's one button does nothing.
    if (saveQuestion_.lock().get() != &alert) return;
    if (buttonIndex != 0) saveImageForTwoCode();
}

void InviteViewController::saveImageForTwoCode() {
    // Renders the QR view itself at scale 1, e.g. a 160 by 160 picture.
    const platform::Image picture = platform::renderedImage(*twoCodeImageView, 1.0);
    std::weak_ptr<InviteViewController> weak = self();
    platform::PhotoAlbum::shared().writeImage(picture, [weak](std::optional<platform::PhotoAlbumError> error) {
        // A failed write is only logged, and the user sees nothing.
        if (error) {
            platform::log::warning(log_areas::invite, kQrCodeSaveFailedLine);
            return;
        }
        auto screen = weak.lock();
        // The notice still shows when the page has gone, only without a delegate.
        auto alert = std::make_shared<platform::AlertView>(
            "", kQrCodeSavedText,
            screen ? std::weak_ptr<platform::AlertViewDelegate>(screen) : std::weak_ptr<platform::AlertViewDelegate>(),
            std::string("确定"), std::vector<std::string>{});
        alert->show();
    });
}

// Sharing.

void InviteViewController::shareBtn(platform::Button&) { getCommonShare(); }

void InviteViewController::getCommonShare() {
    // A link without the code would invite nobody for this account: ask for
    // the invitation information again instead.
    if (knownCode().empty()) {
        // The user has to tap again once the information has come.
        platform::BriefText::show(kCodeNotKnownText, nullptr, kCodeNotKnownSeconds);
        getData();
        return;
    }
    // A second tap before the first sheet opened would open a second one.
    auto ticket = UserActions::begin(UserAction::invitationShare);
    // There is no ticket while an invitation share is under way, so the tap is ignored.
    if (!ticket) return;
    RequestParameters parameters{{"app", kShareApp}};
    std::weak_ptr<InviteViewController> weak = self();
    NetworkUtil::httpRequest<CommonShareModel>(
        "POST", Settings::current().accountAddress(kSharePath), &parameters,
        /*withShowLoding=*/false, /*withSSL=*/false, /*screemLock=*/false,
        [weak, ticket](std::shared_ptr<CommonShareModel> reply) {
            // A reply that did not decode opens no sheet, and a failure shows nothing either.
            if (!reply) return;
            auto content = reply->data;
            // The action goes on until the sheet has opened.
            platform::RunLoop::main().post([weak, content, ticket]() mutable {
                // The ticket is released first, in the same main-loop task that opens the sheet.
                ticket.reset();
                // The sheet belongs over this page, not over another tab.
                auto screen = weak.lock();
                if (screen && screen->isOnScreen()) screen->openShareSheet(content);
            });
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(ticket));
}

void InviteViewController::openShareSheet(const std::shared_ptr<CommonShareDataSubModel>& content) {
    // Checked again, since the account may have been reset between the tap and the reply.
    const std::string code = knownCode();
    if (code.empty()) {
        platform::BriefText::show(kCodeNotKnownText, nullptr, kCodeNotKnownSeconds);
        return;
    }
    // A reply without content offers no platform and shares empty texts.
    commonShareDataModel = content ? content : std::make_shared<CommonShareDataSubModel>();
    auto me = self();
    // The sheet spans the whole screen.
    auto sheet = CustomAlertView::initWithFrame({0, 0, screenWidth(), screenHeight()}, me, me, 1);
    // btnArr keeps the names offered, e.g. "QQ好友" and "微博" when only those two switches are "1".
    btnArr = offeredSharePlatforms(*commonShareDataModel);
    const platform::Dictionary parameters = inviteShareParameters(*commonShareDataModel, code);
    // When the sheet does not show, it is not kept and the tab bar stays.
    if (!sheet->showAlterViewForSharTypes(btnArr, me, parameters, applicationWindow())) return;
    sheet_ = sheet;
    // The tab bar is hidden while the sheet is up; custAlertMethod brings it back.
    showTabBar(false);
}

void InviteViewController::custAlertMethod() { showTabBar(true); }

// A finished share changes nothing on the page.
void InviteViewController::shareSuccessMethod() {}

// Other screens.

void InviteViewController::clickRightBarButton() {
    auto rules = std::make_shared<InviteFriendsRegulationWebViewViewController>();
    // The rules page is loaded from the content address with the rules path.
    rules->url = Settings::current().contentAddress(kInvitationRulesPath);
    rules->setTitle(kInvitationRulesTitle);
    rules->setHidesBottomBarWhenPushed(true);
    // Without a navigation controller, nothing is pushed.
    if (auto navigation = navigationController()) navigation->pushViewController(rules, true);
}

void InviteViewController::btnInviteFriends(platform::Button&) {
    auto friends = platform::Storyboard::instantiateScene(kInviteFriendsScene);
    // A scene missing from the storyboard opens nothing.
    if (!friends) return;
    friends->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(friends, true);
}

}  // namespace pelvar
