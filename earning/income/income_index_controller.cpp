// The income overview's life on screen, its two requests and the screens it opens.
#include "earning/income/income_index_controller.h"

#include <cstdio>

#include "core/global_info.h"
#include "core/login/login_manager.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/notification_names.h"
#include "core/rotate_refresh_header.h"
#include "core/scene_names.h"
#include "core/settings.h"
#include "core/ui/brand_color.h"
#include "core/ui_util.h"
#include "core/web/common_web_view_controller_template.h"
#include "platform/base/text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/records/json_mapping.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/image_view.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/tab_bar_controller.h"

namespace pelvar {
namespace {

constexpr const char* kIncomePath = "/api/income/index";
constexpr const char* kApplyBeforePath = "/api/income/apply_before";
constexpr const char* kPrecheckFailedText = "请检查网络连接";

// Empty when no login record exists, and the requests still go out with it.
std::string accountId() {
    auto login = GlobalInfo::getInstance().loginInformationModel();
    return login ? login->id.textOr() : std::string();
}

// The record made from a reply's "data" object; none when there is no object.
template <class R>
std::shared_ptr<R> recordOfData(const DictionaryDataModel& reply) {
    // A missing or non-object "data" gives null, which every caller treats as failure.
    if (!reply.data.isDictionary()) return nullptr;
    return platform::recordFromJson<R>(reply.data);
}

std::string shownText(const platform::Value& field) { return field.textOr(); }

}  // namespace

// Needs the controller to be held by a shared_ptr; every callback captures a weak copy.
std::shared_ptr<IncomeIndexController> IncomeIndexController::self() {
    return std::static_pointer_cast<IncomeIndexController>(shared_from_this());
}

void IncomeIndexController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // The device-size layout runs before layoutContent and setUpUI, which work from its
    // constraints.
    judgeSizeOfDevice();
    layoutContent();
    setUpUI();
    navigationItem().setTitleView(std::make_shared<platform::ImageView>(platform::Image::named("IncomeTitleImage")));
    std::weak_ptr<IncomeIndexController> weak = self();
    // The block and the observer below capture weakly, so neither keeps the screen alive.
    header_ = UIUtil::getInstance().getRotateAnimationHeaderWithRefreshingBlock([weak] {
        if (auto screen = weak.lock()) screen->startHttpRequestOfUserCount();
    });
    platform::RefreshHeader::install(*screllView, header_);
    accountObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        kAccountRecordsResetNotification, [weak](const platform::Notification&) {
            if (auto screen = weak.lock()) screen->forgetPreviousAccount();
        });
}

void IncomeIndexController::forgetPreviousAccount() {
    // Clearing applyModel_ also makes a pay-type choice do nothing until a new pre-check succeeds.
    mod_.reset();
    applyModel_.reset();
    updatelViewContentWithModel(GlobalInfo::getInstance().incomeModel());
}

void IncomeIndexController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // Pushed web pages hide the bottom bar, so it is shown again on every return.
    if (auto tabs = tabBarController()) tabs->tabBar().setHidden(false);
    if (LoginManager::shareManager().isLogin()) {
        startHttpRequestOfUserCount();
        if (remindLabel_) remindLabel_->removeFromSuperview();
        setEveryContentViewHidden(false);
        return;
    }
    // Not logged in: a new prompt label, 200 by 30, 64 points above the root's centre;
    // viewWillDisappear removes and releases it.
    auto root = view();
    remindLabel_ = std::make_shared<platform::Label>(platform::Rect(0, 0, 200, 30));
    remindLabel_->setName("remindLabel");
    remindLabel_->setBackgroundColor(platform::Color::whiteColor());
    remindLabel_->setText(kIncomeLoginRequiredText);
    remindLabel_->setTextAlignment(platform::TextAlignment::Center);
    remindLabel_->setTextColor(kBrandColor);
    const platform::Rect bounds = root->bounds();
    remindLabel_->setCenter({bounds.width() / 2, bounds.height() / 2 - 64});
    root->addSubview(remindLabel_);
}

void IncomeIndexController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    if (remindLabel_) {
        remindLabel_->removeFromSuperview();
        remindLabel_.reset();
    }
}

// Hides each direct subview of the root, the prompt label included when present.
void IncomeIndexController::loginCancel() { setEveryContentViewHidden(true); }

void IncomeIndexController::loginSuccess() {
    setEveryContentViewHidden(false);
    // Only hidden, not removed, until the next disappearance removes it.
    if (remindLabel_) remindLabel_->setHidden(true);
    setUpUI();
}

void IncomeIndexController::setEveryContentViewHidden(bool hidden) {
    for (const auto& subview : view()->subviews()) subview->setHidden(hidden);
}

void IncomeIndexController::startHttpRequestOfUserCount() {
    // The refresh header's action calls this too, so a pull and an appearance send the same
    // request.
    RequestParameters parameters{{"uid", accountId()}};
    std::weak_ptr<IncomeIndexController> weak = self();
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().contentAddress(kIncomePath), &parameters,
        /*withShowLoding=*/false, /*withSSL=*/true, /*screemLock=*/true,
        [weak](std::shared_ptr<DictionaryDataModel> reply) {
            auto screen = weak.lock();
            if (!screen) return;
            // A null reply and a reply without a "data" object both count as a failed success.
            auto report = reply ? recordOfData<IncomeModel>(*reply) : nullptr;
            if (!report) {
                // A success without a report: the figures shown stay.
                platform::BusyIndicator::shared().showError(kRequestFailedText);
                UIUtil::getInstance().refreshHeader(screen->header_, false);
                return;
            }
            screen->mod_ = report;
            UIUtil::getInstance().refreshHeader(screen->header_, true);
            // Labels and archive are updated in a later main-loop turn; if forgetPreviousAccount
            // runs first and clears mod_, nothing is shown or saved.
            platform::RunLoop::main().post([weak] {
                auto later = weak.lock();
                if (!later || !later->mod_) return;
                later->updatelViewContentWithModel(later->mod_);
                GlobalInfo::getInstance().persistModel(later->mod_);
            });
        },
        [weak](const NetworkFailure&) {
            if (auto screen = weak.lock()) screen->incomeRequestFailed();
        },
        // Another account's overview: nothing of it is shown or saved.
        ReplyRules().whenDropped([weak] {
            auto screen = weak.lock();
            if (screen && screen->header_) screen->header_->endRefreshing();
        }));
}

void IncomeIndexController::incomeRequestFailed() {
    // mod_ is left as it was; only the global income record is reloaded from its archive and
    // shown.
    platform::BusyIndicator::shared().showError(kRequestFailedText);
    UIUtil::getInstance().refreshHeader(header_, false);
    // The last report as saved; every other record in memory stays as it is.
    auto& global = GlobalInfo::getInstance();
    global.initialPersistedModel("incomeModel");
    updatelViewContentWithModel(global.incomeModel());
}

void IncomeIndexController::updatelViewContentWithModel(const std::shared_ptr<IncomeModel>& model) {
    const IncomeModel empty;
    // A null model empties all five labels via the default model.
    const IncomeModel& shown = model ? *model : empty;
    restCountLabel->setText(shownText(shown.balance));
    todayIncomeLabel->setText(shownText(shown.today_harvest));
    yesterdayIncomeLabel->setText(shownText(shown.yesterday_harvest));
    todayBonusLabel->setText(shownText(shown.today_dividend));
    yesterdayBonusLabel->setText(shownText(shown.yesterday_dividend));
}

// The screens it opens.

void IncomeIndexController::pushWebPage(const std::string& title, const std::string& path) {
    auto page = std::make_shared<CommonWebViewControllerTemplate>();
    page->url = Settings::current().contentAddress(path);
    page->setTitle(title);
    page->setHidesBottomBarWhenPushed(true);
    // Without a navigation controller the page is built but never shown.
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void IncomeIndexController::pushIncomeScreen(const platform::SceneName& scene) {
    auto screen = platform::Storyboard::instantiateScene(scene);
    auto navigation = navigationController();
    // Nothing happens if the scene cannot be made or there is no navigation controller.
    if (screen && navigation) navigation->pushViewController(screen, true);
}

void IncomeIndexController::clickLeftBarButton() { pushWebPage("赚钱攻略", "/statement/make_money"); }

void IncomeIndexController::clickRightBarButton() { pushIncomeScreen(kIncomeRangeScene); }

void IncomeIndexController::clickDepositButton(platform::Button& sender) {
    switch (sender.tag()) {
        case kIncomeDetailTag:
            pushWebPage("收入明细", "/income/cash_detail");
            break;
        case kIncomeRecordTag:
            pushWebPage("提现记录", "/income/apply_recode");
            break;
        case kDepositTag: {
            // Uses the balance as shown, not mod_: a label reading 7.5 is below 10, so the message
            // asks for 2.50 more.
            const float balance = static_cast<float>(platform::leadingDouble(restCountLabel->text()));
            if (balance < kSmallestWithdrawalBalance) {
                char text[128];
                std::snprintf(text, sizeof text, "再赚够%.2f元就可以提现啦，加油哦",
                              static_cast<double>(kSmallestWithdrawalBalance - balance));
                platform::BusyIndicator::shared().showError(text);
                return;
            }
            startHttpRequestOfApplyType();
            break;
        }
        default:
            break;
    }
}

void IncomeIndexController::startHttpRequestOfApplyType() {
    // Null while a pre-check is under way, so repeated taps send one request; the failure handler,
    // the no-record branch and the posted block each end it.
    auto ticket = prechecking_.begin();
    if (!ticket) return;
    RequestParameters parameters{{"uid", accountId()}};
    std::weak_ptr<IncomeIndexController> weak = self();
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().contentAddress(kApplyBeforePath), &parameters,
        /*withShowLoding=*/false, /*withSSL=*/true, /*screemLock=*/true,
        [weak, ticket](std::shared_ptr<DictionaryDataModel> reply) {
            // Parsed before locking the screen, so a good record is stored globally and archived
            // even when the screen is gone.
            auto precheck = reply ? recordOfData<ApplyModel>(*reply) : nullptr;
            auto screen = weak.lock();
            if (!precheck) {
                ticket->end();
                // No pre-check record: no form could work from it.
                if (screen && screen->isOnScreen()) platform::BusyIndicator::shared().showError(kPrecheckFailedText);
                return;
            }
            GlobalInfo::getInstance().setApplyModel(precheck);
            GlobalInfo::getInstance().persistModel(precheck);
            if (screen) screen->applyModel_ = precheck;
            platform::RunLoop::main().post([weak, ticket] {
                // Ended only in this posted block, so a tap before it runs is still ignored.
                ticket->end();
                auto later = weak.lock();
                // The sheet belongs over this page: not over another tab or
                // a screen pushed since.
                if (!later || !later->isOnScreen()) return;
                // No title, 取消 to cancel, and two choices whose order gives the indexes 0 and 1
                // read by actionSheetClickedButton.
                auto sheet = std::make_shared<platform::ActionSheet>(
                    "", std::static_pointer_cast<platform::ActionSheetDelegate>(later), "取消", std::nullopt,
                    std::vector<std::string>{"微信红包提现", "支付宝提现（手续费1元）"});
                sheet->showInView(later->view());
            });
        },
        [weak, ticket](const NetworkFailure&) {
            ticket->end();
            auto screen = weak.lock();
            if (screen && screen->isOnScreen()) platform::BusyIndicator::shared().showError(kPrecheckFailedText);
        });
}

void IncomeIndexController::actionSheetClickedButton(platform::ActionSheet&, long buttonIndex) {
    // Without a pre-check record, for example after forgetPreviousAccount, a choice does nothing.
    if (!applyModel_) return;
    // Bound only when the field's text is exactly "1"; a missing field or any other value opens
    // the not-bound scene.
    auto isBound = [](const platform::Value& field) {
        const std::string* text = field.text();
        return text && *text == "1";
    };
    switch (buttonIndex) {
        case 0:
            pushIncomeScreen(isBound(applyModel_->is_bind_wechat) ? kVerificatedWechatScene : kNotVerificateWechatScene);
            break;
        case 1:
            pushIncomeScreen(isBound(applyModel_->is_bind_alipay) ? kVerificateAlipayScene : kNotVerificateAlipayScene);
            break;
        default:
            break;
    }
}

}  // namespace pelvar
