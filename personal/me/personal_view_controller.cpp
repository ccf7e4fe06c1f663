// The "me" page: its table, its taps and its confirmations.
#include "personal/me/personal_view_controller.h"

#include <array>
#include <cstdio>
#include <limits>

#include "core/global_info.h"
#include "core/login/login_manager.h"
#include "core/messages/message_screens.h"
#include "core/messages/unread_flags.h"
#include "core/models/notification_view_model.h"
#include "core/register/register_view_controller.h"
#include "core/scene_names.h"
#include "core/settings.h"
#include "core/ui/greys.h"
#include "core/ui/tab_bar_red_badge.h"
#include "core/web/common_web_view_controller_template.h"
#include "personal/me/personal_top_cell.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/tab_bar_controller.h"

namespace pelvar {
namespace {

// The top row is 78 points and every other row 45, with 16-point gaps above sections 1 to 3.
constexpr double kTopRowHeight = 78;
constexpr double kRowHeight = 45;
constexpr double kSectionGap = 16;
// The smallest positive double, used as the height of the first header and of every footer instead
// of 0.
constexpr double kNoHeight = std::numeric_limits<double>::min();
// The tab bar index of this page, whose badge is hidden when the page appears.
constexpr int kOwnTabIndex = 3;

// The text and image name of one plain row in sections 1 and 2.
struct CommonRow {
    const char* text;
    const char* image;
};

// Sections 1 and 2, three rows each.
constexpr std::array<std::array<CommonRow, 3>, 2> kCommonRows{{
    {{{"消息通知", "notification_Icon"}, {"意见反馈", "feedback_icon"}, {"赚钱攻略", "getmoney_icon"}}},
    {{{"联系客服", "helpchat_coin"}, {"清除缓存", "clearmemery_icon"}, {"关于我们", "aboutus_icon"}}},
}};

const platform::Color kRowTextColor = kDarkGrey;

bool isLogin() { return LoginManager::shareManager().isLogin(); }

// The shared unread flags can be empty, so every caller checks the pointer before use.
std::shared_ptr<NotificationViewModel> unreadFlags() { return GlobalInfo::getInstance().notificationViewModel(); }

std::shared_ptr<platform::TableViewCell> commonCell(const std::string& identifier) {
    return std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Default, identifier);
}

}  // namespace

PersonalViewController::PersonalViewController() {
    setExtendsUnderTopBar(false);
    setTitle("我的");
}

// Valid only once the controller is owned by a shared_ptr, since it relies on shared_from_this.
std::shared_ptr<PersonalViewController> PersonalViewController::self() {
    return std::static_pointer_cast<PersonalViewController>(shared_from_this());
}

void PersonalViewController::loadView() {
    platform::ViewController::loadView();
    auto root = view();
    root->setBackgroundColor(platform::Color::rgb(240, 240, 240));
    const platform::Size screen = platform::Screen::main().size();
    // Between the navigation bar and the tab bar.
    auto table = std::make_shared<platform::TableView>(platform::Rect(0, 0, screen.width, screen.height - 64 - 49),
                                                       platform::TableViewStyle::Grouped);
    table->setName("tableView");
    // The cell factory holds the page weakly, so the table the page keeps does not hold the page
    // in turn.
    std::weak_ptr<PersonalViewController> weak = self();
    table->registerCell(kPersonalTopCellIdentifier, [weak] {
        auto cell = std::make_shared<PersonalTopCell>();
        // Each new top cell's sign button is wired to clickSignButton; if the page is already
        // gone, the cell is returned unwired.
        if (auto page = weak.lock(); page && cell->theSignButton.lock()) {
            cell->theSignButton.lock()->addTarget(page, &PersonalViewController::clickSignButton, "clickSignButton");
        }
        return cell;
    });
    // Common and bottom rows use default-style cells under separate identifiers, so a reused cell
    // keeps its role.
    table->registerCell(kPersonalCommonCellIdentifier, [] { return commonCell(kPersonalCommonCellIdentifier); });
    table->registerCell(kPersonalBottomIdentifier, [] { return commonCell(kPersonalBottomIdentifier); });
    table->setDataSource(self());
    table->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
    root->addSubview(table);
    tableView = table;
}

void PersonalViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    if (auto table = tableView.lock()) {
        // viewWithTag finds the avatar only if a top cell is already in the table; otherwise
        // nothing changes.
        if (auto avatar = std::dynamic_pointer_cast<platform::ImageView>(table->viewWithTag(kPersonalAvatarTag))) {
            avatar->setImage(platform::Image::named(kNoLoginFaceImage));
        }
    }
    std::weak_ptr<PersonalViewController> weak = self();
    // The observation token is kept in reloadObservation_; the block holds the page weakly, so a
    // notification after the page is gone does nothing.
    reloadObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        kReLoadPersonalViewNotification, [weak](const platform::Notification&) {
            if (auto page = weak.lock()) page->reLoadTableView();
        });
    navigationItem().setTitleView(std::make_shared<platform::ImageView>(platform::Image::named("PersonalTitleImage")));
}

void PersonalViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    // Opening the page clears the red badge on its own tab.
    if (auto tabs = tabBarController()) hideBadgeOnItemIndex(tabs->tabBar(), kOwnTabIndex);
}

void PersonalViewController::reLoadTableView() {
    if (auto table = tableView.lock()) table->reloadData();
}

void PersonalViewController::loginSuccess() { reLoadTableView(); }

void PersonalViewController::leaveAccountSuccess() {
    if (auto table = tableView.lock()) {
        if (auto avatar = std::dynamic_pointer_cast<platform::ImageView>(table->viewWithTag(kPersonalAvatarTag))) {
            avatar->setImage(platform::Image::named(kNoLoginFaceImage));
        }
    }
    reLoadTableView();
    // The logout clears the unread flags after telling the page; the row dots
    // of the account that left go with a second redraw once it is done.
    std::weak_ptr<PersonalViewController> weak = self();
    // The posted block also holds the page weakly and reloads only if the page still exists.
    platform::RunLoop::main().post([weak] {
        if (auto page = weak.lock()) page->reLoadTableView();
    });
}

void PersonalViewController::createRedBadgeInCell(platform::TableViewCell& cell) {
    // A 10-point dot, made round by a radius of 5, placed at x 120 of the content view and tagged
    // so deleteRedBadgeInCell can find it.
    auto dot = std::make_shared<platform::View>(platform::Rect(120, 17, 10, 10));
    dot->setTag(kPersonalRedBadgeTag);
    dot->setBackgroundColor(platform::Color::redColor());
    dot->layer().setCornerRadius(5);
    dot->setClipsToBounds(true);
    cell.contentView().addSubview(dot);
}

void PersonalViewController::deleteRedBadgeInCell(platform::TableViewCell& cell) {
    // Iterates a copy of the subview list, so removing a dot does not disturb the loop; every view
    // with the tag is removed, even if several were added.
    const std::vector<std::shared_ptr<platform::View>> subviews = cell.contentView().subviews();
    for (const auto& subview : subviews) {
        if (subview->tag() == kPersonalRedBadgeTag) subview->removeFromSuperview();
    }
}

// The login check for this identifier lives in shouldPerformSegue.
void PersonalViewController::clickSignButton() { triggerSegue(kGotoSignSegue, self()); }

long PersonalViewController::numberOfSections(platform::TableView&) { return 4; }

long PersonalViewController::numberOfRows(platform::TableView&, long section) {
    // Sections 1 and 2 have three rows each; the top section (0) and the logout/register section
    // (3) have one.
    return section == 1 || section == 2 ? 3 : 1;
}

std::shared_ptr<platform::TableViewCell> PersonalViewController::cellForRow(platform::TableView& table,
                                                                            platform::IndexPath indexPath) {
    const long section = indexPath.section;
    if (section == 0) {
        auto cell = std::dynamic_pointer_cast<PersonalTopCell>(table.dequeueReusableCell(kPersonalTopCellIdentifier));
        // The cell is refilled on every dequeue, so a reused top cell shows the current login.
        if (cell) cell->updateView();
        return cell;
    }
    if (section == 1 || section == 2) {
        auto cell = table.dequeueReusableCell(kPersonalCommonCellIdentifier);
        if (!cell) return cell;
        // A reused cell may still carry a dot from its last row, so the dot is removed before
        // deciding again.
        deleteRedBadgeInCell(*cell);
        if (indexPath.row == 0) {
            // Only row 0 can get a dot: in section 1 from messageBadge (notifications), in section
            // 2 from chatBadge (customer service).
            if (auto flags = unreadFlags(); flags && (section == 1 ? flags->messageBadge : flags->chatBadge)) {
                createRedBadgeInCell(*cell);
            }
        }
        // The modulo keeps the index within the three entries; for example, section 2 row 1 reads
        // kCommonRows[1][1], the clear-cache row.
        const std::size_t row = static_cast<std::size_t>(indexPath.row) % 3;
        const CommonRow& entry = kCommonRows[static_cast<std::size_t>(section - 1)][row];
        cell->textLabel().setText(entry.text);
        cell->imageView().setImage(platform::Image::named(entry.image));
        cell->textLabel().setFont(platform::Font::system(16));
        cell->textLabel().setTextColor(kRowTextColor);
        return cell;
    }
    auto cell = table.dequeueReusableCell(kPersonalBottomIdentifier);
    if (!cell) return cell;
    // The login flag is read at each dequeue, so a reLoadTableView after login or logout switches
    // the row between logout and register.
    cell->textLabel().setText(isLogin() ? kLogoutRowText : kRegisterRowText);
    cell->textLabel().setFont(platform::Font::system(16));
    cell->textLabel().setTextColor(kRowTextColor);
    cell->textLabel().setTextAlignment(platform::TextAlignment::Center);
    return cell;
}

std::optional<double> PersonalViewController::heightForRow(platform::TableView&, platform::IndexPath indexPath) {
    return indexPath.section == 0 ? kTopRowHeight : kRowHeight;
}

std::optional<double> PersonalViewController::heightForHeader(platform::TableView&, long section) {
    // Section 0 gets no header gap; sections 1 to 3 each get 16 points above them.
    return section == 0 ? kNoHeight : kSectionGap;
}

std::optional<double> PersonalViewController::heightForFooter(platform::TableView&, long) { return kNoHeight; }

void PersonalViewController::didSelectRow(platform::TableView& table, platform::IndexPath indexPath) {
    table.deselectRow(indexPath, false);
    const long section = indexPath.section, row = indexPath.row;
    auto& login = LoginManager::shareManager();
    // Rows that need an account check login; a logged-out user is sent to login.loginFrom instead
    // of the screen.
    if (section == 0) {
        if (isLogin()) performSegue(kGotoInformationSegue);
        else login.loginFrom(self());
    } else if (section == 1 && row == 0) {
        // The notification dot is cleared and the table redrawn before navigating, even when login
        // is asked for instead.
        if (auto flags = unreadFlags()) flags->setMessageBadge(false);
        reLoadTableView();
        if (isLogin()) performSegue(kGotoNotificationSegue);
        else login.loginFrom(self());
    } else if (section == 1 && row == 1) {
        // chatType is set before the segue so that prepareForSegue can pass it on; feedback does
        // not require login.
        chatType = ChatTypeFeedback;
        performSegue(kGotoChatSegue, self());
    } else if (section == 1 && row == 2) {
        auto guide = std::make_shared<CommonWebViewControllerTemplate>();
        guide->setHidesBottomBarWhenPushed(true);
        guide->setTitle("赚钱攻略");
        guide->url = Settings::current().contentAddress("/statement/make_money");
        if (auto navigation = navigationController()) navigation->pushViewController(guide, true);
    } else if (section == 2 && row == 0) {
        if (auto flags = unreadFlags()) flags->setChatBadge(false);
        reLoadTableView();
        // Set even when the user is sent to login instead, so the value stays until the next chat
        // row tap.
        chatType = ChatTypeService;
        if (isLogin()) performSegue(kGotoChatSegue, self());
        else login.loginFrom(self());
    } else if (section == 2 && row == 1) {
        askToClearCache();
    } else if (section == 2 && row == 2) {
        performSegue(kGotoAboutUsSegue);
    } else if (section == 3) {
        // Logged in, the bottom row asks to log out; logged out, it presents registration.
        if (isLogin()) askToLogOut();
        else openRegistration();
    }
}

void PersonalViewController::askToClearCache() {
    char message[96];
    // The size is printed with two decimals, for example 3.456 becomes "3.46M"; snprintf truncates
    // the text if it is longer than the 96-byte buffer.
    std::snprintf(message, sizeof message, "确定要清理%.2fM缓存吗?", static_cast<double>(folderSizeAtPath(getCachePath())));
    auto alert = std::make_shared<platform::AlertView>("提示", message, self(), "取消", std::vector<std::string>{"确定"});
    // The tag tells alertViewClickedButton which of the two confirmations answered.
    alert->setTag(kClearCacheAlertTag);
    alert->show();
}

void PersonalViewController::askToLogOut() {
    auto alert = std::make_shared<platform::AlertView>("Pelvar", "确定退出当前账号吗？", self(), "取消",
                                                       std::vector<std::string>{"确定"});
    alert->setTag(kLogoutAlertTag);
    alert->show();
}

void PersonalViewController::alertViewClickedButton(platform::AlertView& alert, long buttonIndex) {
    const auto& titles = alert.buttonTitles();
    // A button index outside the alert's button titles is ignored.
    if (buttonIndex < 0 || static_cast<std::size_t>(buttonIndex) >= titles.size()) return;
    // Any title other than "确定" does nothing.
    if (titles[static_cast<std::size_t>(buttonIndex)] != "确定") return;
    if (alert.tag() == kClearCacheAlertTag) {
        clearCache(getCachePath());
    } else if (alert.tag() == kLogoutAlertTag) {
        // Logs out through the login manager, with this page as the origin.
        LoginManager::shareManager().leaveAccountFrom(self());
    }
}

void PersonalViewController::openRegistration() {
    // If the registration scene is not a navigation controller, or it has no root controller,
    // nothing is presented.
    auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(
        platform::Storyboard::instantiateScene(kRegisterNavigationScene));
    if (!navigation || navigation->viewControllers().empty()) return;
    if (auto registration = std::dynamic_pointer_cast<RegisterViewController>(navigation->viewControllers().front())) {
        // If the root screen is a RegisterViewController, it is told to show its no-login view and
        // is given this page.
        registration->setNoLoginView(true);
        registration->setPersonalViewController(self());
    }
    presentViewController(navigation, true);
}

bool PersonalViewController::shouldPerformSegue(const std::string& identifier, const std::any&) {
    // Only the sign segue is guarded: when logged out, it starts login and cancels the segue.
    if (identifier != kGotoSignSegue) return true;
    if (isLogin()) return true;
    LoginManager::shareManager().loginFrom(self());
    return false;
}

void PersonalViewController::prepareForSegue(platform::StoryboardSegue& segue, const std::any&) {
    // Only the chat segue is set up here: the chosen chatType, feedback or service, is passed to
    // the chat screen.
    if (segue.identifier() != kGotoChatSegue) return;
    if (auto chat = std::dynamic_pointer_cast<ChatTypeScreen>(segue.destinationViewController())) {
        chat->setType(static_cast<ChatType>(chatType));
    }
}

}  // namespace pelvar
