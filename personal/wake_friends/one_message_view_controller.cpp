/*
 * Shows the six wake sentences as a one-section table with a send bar beneath it, and posts the
 * chosen sentence to the wake endpoint. loadView builds the views and wires the controller in as
 * the table's data source and delegate and as the button's target, so a shared_ptr must already
 * own the controller. viewDidLoad then fills oneMsgArr, lays out the frames and adds the footer
 * hint. level_ and oneMsgStr move together: didSelectRow sets both, cellForRow reads level_ to
 * mark the chosen row, and getMsgWake posts oneMsgStr.
 */
#include "personal/wake_friends/one_message_view_controller.h"

#include "core/global_info.h"
#include "core/models/login_information_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "core/ui/brand_color.h"
#include "personal/wake_friends/one_message_cell.h"
#include "personal/wake_friends/one_message_model.h"
#include "platform/kit/brief_text.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace pelvar {
namespace {

constexpr const char* kWakePath = "/api/msg/wake";
constexpr double kBarHeight = 60;

double screenWidth() { return platform::Screen::main().size().width; }
double screenHeight() { return platform::Screen::main().size().height; }

// A value that holds no text reads as the empty string, which the callers here treat as absent.
std::string text(const platform::Value& value) {
    const std::string* t = value.text();
    return t ? *t : std::string();
}

}  // namespace

OneMessageViewController::OneMessageViewController() { setExtendsUnderTopBar(false); }

std::shared_ptr<OneMessageViewController> OneMessageViewController::self() {
    // shared_from_this throws std::bad_weak_ptr unless some shared_ptr already owns this
    // controller.
    return std::static_pointer_cast<OneMessageViewController>(shared_from_this());
}

// The storyboard's list and send bar.
void OneMessageViewController::loadView() {
    platform::ViewController::loadView();
    const double W = screenWidth();
    auto root = view();
    root->setBackgroundColor(platform::Color::whiteColor());
    oneMessageTableView = std::make_shared<platform::TableView>(platform::Rect(), platform::TableViewStyle::Plain);
    oneMessageTableView->setName("oneMessageTableView");
    oneMessageTableView->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self()));
    oneMessageTableView->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
    root->addSubview(oneMessageTableView);
    bottomView = std::make_shared<platform::View>();
    bottomView->setName("bottomView");
    root->addSubview(bottomView);
    // The button sits 20 points in from each side and 10 down in the 60-point bar, leaving 10
    // below it; on a 375-wide screen it is 335 wide.
    btnSendMessageButton = platform::Button::make(platform::ButtonType::Custom, {20, 10, W - 40, 40});
    btnSendMessageButton->setTitle("发送");
    btnSendMessageButton->setTitleColor(platform::Color::whiteColor());
    btnSendMessageButton->setBackgroundColor(kBrandColor);
    btnSendMessageButton->setName("btnSendMessage");
    btnSendMessageButton->addTarget(self(), &OneMessageViewController::btnSendMessage, "btnSendMessage:");
    bottomView->addSubview(btnSendMessageButton);
}

void OneMessageViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    const double W = screenWidth(), H = screenHeight();
    // kWakeSentences has six entries, so front() has an element, and it is row 0, which matches
    // level_'s starting value of 0.
    oneMsgArr.assign(kWakeSentences.begin(), kWakeSentences.end());
    oneMsgStr = oneMsgArr.front();
    // The table ends where the bar starts: with H = 800 both use y = 676, and the bar fills 676 to
    // 736.
    oneMessageTableView->setFrame({0, 0, W, H - kBarHeight - 64});
    oneMessageTableView->setSeparatorStyle(platform::TableViewSeparatorStyle::None);
    setTitle(kWakeFriendsTitle);
    bottomView->setFrame({0, H - kBarHeight - 64, W, kBarHeight});
    oneMessageTableView->setTableFooterView(footView());
}

std::shared_ptr<platform::View> OneMessageViewController::footView() {
    const double W = screenWidth();
    auto footer = std::make_shared<platform::View>(platform::Rect(0, 0, W, 60));
    auto hint = std::make_shared<platform::Label>(platform::Rect(0, 20, W, 20));
    hint->setText(kWakeHoursHint);
    hint->setTextAlignment(platform::TextAlignment::Center);
    hint->setFont(platform::Font::system(11));
    hint->setTextColor(platform::Color::gray());
    hint->setName("wakeHoursHint");
    footer->addSubview(hint);
    return footer;
}

long OneMessageViewController::numberOfRows(platform::TableView&, long) { return static_cast<long>(oneMsgArr.size()); }

std::optional<double> OneMessageViewController::heightForRow(platform::TableView&, platform::IndexPath) {
    return OneMessageCell::kRowHeight;
}

std::shared_ptr<platform::TableViewCell> OneMessageViewController::cellForRow(platform::TableView& table,
                                                                              platform::IndexPath indexPath) {
    // A cell of another type and no cell at all both give null here, so a fresh OneMessageCell is
    // made; only fresh cells get their selection style set, and reused ones keep the style they
    // had.
    auto cell = std::dynamic_pointer_cast<OneMessageCell>(table.dequeueReusableCell(OneMessageCell::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<OneMessageCell>();
        cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    }
    const long row = indexPath.row;
    const bool chosen = row == level_;
    cell->selectImg->setImage(platform::Image::named(chosen ? "唤醒选中" : "唤醒"));
    if (row >= 0 && static_cast<std::size_t>(row) < oneMsgArr.size()) {
        cell->messageLebel->setText(oneMsgArr[static_cast<std::size_t>(row)]);
    }
    // The image and text colour are set on every call, so a reused cell never keeps the look of
    // the row it showed before.
    cell->messageLebel->setTextColor(chosen ? platform::Color::redColor() : platform::Color::gray());
    return cell;
}

void OneMessageViewController::didSelectRow(platform::TableView& table, platform::IndexPath indexPath) {
    const long row = indexPath.row;
    // Rows outside the list are ignored, leaving level_ and oneMsgStr unchanged.
    if (row < 0 || static_cast<std::size_t>(row) >= oneMsgArr.size()) return;
    level_ = static_cast<std::int32_t>(row);
    oneMsgStr = oneMsgArr[static_cast<std::size_t>(row)];
    // Reloading every row redraws both the newly chosen row and the one that lost its mark.
    table.reloadData();
}

void OneMessageViewController::btnSendMessage(platform::Button&) { getMsgWake(); }

void OneMessageViewController::getMsgWake() {
    // Every friend is woken once per message: a second tap while it is on
    // its way sends nothing.
    auto ticket = UserActions::begin(UserAction::wakeFriends);
    if (!ticket) return;
    auto info = GlobalInfo::getInstance().loginInformationModel();
    // Without login information the uid is sent as an empty string; the request still goes out.
    RequestParameters parameters{{"uid", info ? text(info->id) : std::string()}, {"msg", oneMsgStr}};
    // The reply holds only a weak reference, so a screen closed before the reply arrives is not
    // kept alive and shows nothing.
    std::weak_ptr<OneMessageViewController> weak = self();
    NetworkUtil::httpRequest<OneMessageModel>(
        "POST", Settings::current().contentAddress(kWakePath), &parameters,
        /*withShowLoding=*/true, /*withSSL=*/true, /*screemLock=*/false,
        [weak](std::shared_ptr<OneMessageModel> reply) {
            auto screen = weak.lock();
            if (!screen) return;
            const std::string message = reply ? text(reply->msg) : std::string();
            // An empty or missing reply text shows no message.
            if (message.empty()) return;
            platform::View* window = screen->view()->window();
            // A view that is not in a window gives BriefText a null anchor.
            std::shared_ptr<platform::View> anchor = window ? window->shared_from_this() : nullptr;
            platform::BriefText::show(message, anchor, kReplyTextSeconds, platform::BriefTextPosition::Center);
        },
        [](const NetworkFailure&) {}, ReplyRules::forAction(std::move(ticket)));
}

}  // namespace pelvar
