/*
 * Shows that WeChat is bound and offers one button that unbinds it. loadView builds the label and
 * button and wires the button to clickRelieveButton. viewDidLoad then rounds the button's corners.
 * A tap starts a guarded unbinding request. On success the profile record's wechat_status becomes
 * "0", the record is persisted, and the page closes later while still holding the action's ticket.
 */
#include "personal/bindings/motify_we_chat_view_controller.h"

#include "core/global_info.h"
#include "core/models/common_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "personal/profile/profile_editor_support.h"
#include "platform/kit/busy_indicator.h"
#include "platform/ui/screen.h"

namespace pelvar {

using namespace profile_editor;

MotifyWeChatViewController::MotifyWeChatViewController() {
    setExtendsUnderTopBar(false);
    setTitle("微信");
}

void MotifyWeChatViewController::loadView() {
    auto root = makeRoot();
    setView(root);
    const double width = platform::Screen::main().size().width;
    auto bound = std::make_shared<platform::Label>(platform::Rect(15, kFirstRow, width - 30, 30));
    bound->setText("已绑定微信");
    bound->setTextAlignment(platform::TextAlignment::Center);
    root->addSubview(bound);
    auto relieve = makeWideButton("解除绑定", kFirstRow + kRowStep);
    // Square at creation. initView, run from viewDidLoad after loadView, sets the 2-point rounding
    // that actually shows.
    relieve->layer().setCornerRadius(0);
    relieve->addTarget(std::static_pointer_cast<MotifyWeChatViewController>(shared_from_this()),
                       &MotifyWeChatViewController::clickRelieveButton, "clickRelieveButton:");
    root->addSubview(relieve);
    theRelieveButton = relieve;
}

void MotifyWeChatViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    initView();
}

void MotifyWeChatViewController::initView() {
    if (auto button = theRelieveButton.lock()) {
        button->layer().setCornerRadius(2);
        button->layer().setMasksToBounds(true);
    }
}

void MotifyWeChatViewController::clickRelieveButton() {
    // One unbinding at a time, from this page or one opened again; it stays
    // under way until the page closes after it is done.
    auto ticket = UserActions::begin(UserAction::wechatUnbinding);
    // A null ticket means an unbinding is already under way, so the tap does nothing.
    if (!ticket) return;
    RequestParameters parameters{{"uid", uid()}};
    // Weak, so a reply that arrives after the page has gone does not keep it alive.
    std::weak_ptr<platform::ViewController> weak = shared_from_this();
    NetworkUtil::httpRequest<CommonModel>(
        "POST", Settings::current().accountAddress("/api/user/unbind_wechat"), &parameters, true, true, true,
        [weak, ticket](std::shared_ptr<CommonModel> reply) {
            // A missing reply or null data counts as not unbound: no message appears, the record
            // is unchanged and the page stays.
            if (!reply || reply->data.isNull()) return;
            showMessage("解绑成功", 0.5);
            auto record = profileRecord();
            record->wechat_status = "0";
            GlobalInfo::getInstance().persistModel(record);
            // Passing the ticket along keeps the action under way until the page has closed.
            if (auto screen = weak.lock()) closeLater(screen, ticket);
        },
        [](const NetworkFailure& failure) {
            // A reply code the client shows nothing for would leave the
            // touch-blocking indicator up: end it here.
            if (!failure.isTransportFailure() && failure.code != 400 && failure.code != 404 && failure.code != 503) {
                platform::BusyIndicator::shared().dismiss();
            }
        },
        ReplyRules::forAction(ticket));
}

}  // namespace pelvar
