/*
 * Drives one share from the button tap to the reward. start checks the login and a user-action
 * ticket, then asks the content service for the article's share information. shareInfoArrived
 * turns an accepted reply into a ShareContent and opens the sheet through showShareSheet, which
 * remembers that content and the sharing account. A confirmed share makes shareSuccessMethod post
 * the remembered article and account to the share call-back, reading the reply as the record
 * chosen at creation; callbackArrived then schedules the red packet. Each network reply reaches
 * the flow through a weak pointer, so the flow must be owned by a shared_ptr, as create makes it.
 */
#include "earning/share_to_earn/share_to_earn_flow.h"

#include "core/app_delegate.h"
#include "core/global_info.h"
#include "core/login/login_manager.h"
#include "core/models/common_model.h"
#include "core/models/login_information_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "earning/feed/article_share_info_model.h"
#include "earning/share_to_earn/red_packet_view.h"
#include "earning/share_to_earn/share_reward.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace pelvar {
namespace {

std::string loggedInUid() {
    auto info = GlobalInfo::getInstance().loginInformationModel();
    // With no login information the uid is ""; an id that is neither text nor number also gives
    // "".
    return info ? replyText(info->id).value_or("") : std::string();
}

std::shared_ptr<platform::View> applicationWindow() {
    // Prefers the app delegate's window and falls back to the application's key window.
    if (auto app = AppDelegate::current(); app && app->window) return app->window;
    return platform::Application::shared().keyWindow();
}

}  // namespace

std::shared_ptr<ShareToEarnFlow> ShareToEarnFlow::create(std::weak_ptr<platform::ViewController> screen,
                                                         ShareCallbackReply callbackReply) {
    return std::make_shared<ShareToEarnFlow>(std::move(screen), callbackReply);
}

ShareToEarnFlow::ShareToEarnFlow(std::weak_ptr<platform::ViewController> screen, ShareCallbackReply callbackReply)
    : screen_(std::move(screen)), callbackReply_(callbackReply) {}

void ShareToEarnFlow::start(const std::string& articleId) {
    auto screen = screen_.lock();
    // The screen is held weakly; once it is gone the tap does nothing.
    if (!screen) return;
    auto& login = LoginManager::shareManager();
    if (!login.isLogin()) {
        login.loginFrom(screen);
        return;
    }
    // A second tap, here or on another screen, while the share information
    // is on its way would send again and open a second sheet.
    auto ticket = UserActions::begin(UserAction::articleShare);
    // With no ticket, nothing is sent and no sheet opens.
    if (!ticket) return;
    RequestParameters parameters{{"uid", loggedInUid()}, {"id", articleId}};
    // weak_from_this is empty unless the flow is owned by a shared_ptr; in that case every reply
    // is dropped.
    std::weak_ptr<ShareToEarnFlow> weak = weak_from_this();
    NetworkUtil::httpRequest<ArticleShareInfoRespondModel>(
        "POST", Settings::current().contentAddress("/api/article/share_info"), &parameters,
        /*withShowLoding=*/true, /*withSSL=*/true, /*screemLock=*/true,
        [weak, articleId](std::shared_ptr<ArticleShareInfoRespondModel> reply) {
            auto self = weak.lock();
            if (self && reply) self->shareInfoArrived(reply->code, reply->data, articleId);
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(std::move(ticket)));
}

void ShareToEarnFlow::shareInfoArrived(const platform::Value& code, const std::shared_ptr<ArticleShareInfoModel>& data,
                                       const std::string& articleId) {
    // Any code other than 200 opens no sheet.
    if (!isShareReplyAccepted(code)) return;
    // A reply without share information opens no sheet.
    if (!data) return;
    // Missing fields, or fields of another kind, become "" instead of stopping the sheet.
    auto text = [](const platform::Value& value) { return replyText(value).value_or(""); };
    showShareSheet(ShareContent{text(data->title), text(data->detail), text(data->link), text(data->img), articleId},
                   allSharePlatformNames());
}

void ShareToEarnFlow::showShareSheet(const ShareContent& content, const std::vector<std::string>& platforms) {
    auto screen = screen_.lock();
    if (!screen) return;
    // The flow is passed twice as a weak pointer, so the sheet never keeps the flow alive.
    auto sheet = CustomAlertView::initWithFrame(platform::Screen::main().bounds(), weak_from_this(),
                                                weak_from_this(), 1);
    // If the sheet fails to show, nothing is remembered and the earlier content, account and sheet
    // stay as they were.
    if (!sheet->showAlterViewForSharTypes(platforms, screen, shareParameters(content), applicationWindow())) return;
    sharedContent_ = content;
    // The account is fixed here, at sheet time; shareSuccessMethod reports for it even if the
    // login changes later.
    sharedBy_ = loggedInAccountId().value_or("");
    shareBtnArray_ = platforms;
    sheet_ = sheet;
    // The tab bar is hidden only after the sheet is shown; custAlertMethod shows it again.
    if (auto tabs = screen->tabBarController()) tabs->tabBar().setHidden(true);
}

void ShareToEarnFlow::custAlertMethod() {
    auto screen = screen_.lock();
    if (!screen) return;
    if (auto tabs = screen->tabBarController()) {
        tabs->tabBar().setHidden(false);
        // The tab bar controller re-evaluates the visibility, so screens in the tab's stack that
        // hide it can keep it hidden.
        tabs->updateTabBarVisibility();
    }
}

void ShareToEarnFlow::shareSuccessMethod() {
    // With no remembered content, a share confirmation sends nothing.
    if (!sharedContent_) return;
    // One report of an article's share at a time: a confirmation the sharing
    // app repeats while the first report is on its way is not sent again.
    auto ticket = UserActions::begin(UserAction::shareCallback, sharedContent_->id + " of " + sharedBy_);
    if (!ticket) return;
    RequestParameters parameters{{"id", sharedContent_->id}, {"uid", sharedBy_}};
    std::weak_ptr<ShareToEarnFlow> weak = weak_from_this();
    const std::string address = Settings::current().contentAddress("/api/article/share_callback");
    // The feed reads the reply as CheckShareSuccessModel, the article page as CommonModel.
    if (callbackReply_ == ShareCallbackReply::CheckShareSuccess) {
        NetworkUtil::httpRequest<CheckShareSuccessModel>(
            "POST", address, &parameters, /*withShowLoding=*/false, /*withSSL=*/true, /*screemLock=*/false,
            [weak](std::shared_ptr<CheckShareSuccessModel> reply) {
                auto self = weak.lock();
                if (self && reply) self->callbackArrived(reply->code, reply->data);
            },
            [](const NetworkFailure&) {}, ReplyRules::forAction(std::move(ticket)).onBehalfOf(sharedBy_));
        return;
    }
    NetworkUtil::httpRequest<CommonModel>(
        "POST", address, &parameters, /*withShowLoding=*/false, /*withSSL=*/true, /*screemLock=*/false,
        [weak](std::shared_ptr<CommonModel> reply) {
            auto self = weak.lock();
            if (self && reply) self->callbackArrived(reply->code, reply->data);
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(std::move(ticket)).onBehalfOf(sharedBy_));
}

void ShareToEarnFlow::callbackArrived(const platform::Value& code, const platform::Value& data) {
    // rewardToCelebrate checks the code, the data and a reward above 0 before anything is
    // scheduled.
    auto reward = rewardToCelebrate(code, data);
    if (!reward) return;
    auto screen = screen_.lock();
    // The screen is checked only after a reward is found; a closed screen shows no packet.
    if (!screen) return;
    // The delayed call keeps the screen until it has run.
    platform::RunLoop::main().postAfter(kRedPacketDelay,
                                        [screen, price = *reward] { showRedPacketViewWithPrice(screen, price); });
}

}  // namespace pelvar
