// The invited-friends screen: its two lists, their pages and refresh, the
// switch between them, the rows, and the way to the wake-friends screen.
#include "personal/invited_friends/invite_friends_view_controller.h"

#include <algorithm>

#include "core/global_info.h"
#include "core/models/login_information_model.h"
#include "core/network_util.h"
#include "core/rotate_refresh_header.h"
#include "core/scene_names.h"
#include "core/settings.h"
#include "core/ui/brand_color.h"
#include "core/ui/greys.h"
#include "core/ui_util.h"
#include "personal/invited_friends/invite_friends_cell.h"
#include "personal/invited_friends/registration_time_text.h"
#include "platform/kit/busy_indicator.h"
#include "platform/kit/image_loader.h"
#include "platform/kit/refresh_header.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"

namespace pelvar {
namespace {

// Joined to the current settings' account address to form each request's URL.
constexpr const char* kMyInvitePath = "/api/invite/my_invite";
// Ten rows are asked for per page, so a page of kShortPage rows or fewer is the last. A last page
// of exactly ten leaves the footer in place, and the next load then returns zero rows and removes
// it.
constexpr const char* kPageSize = "10";
// A page this short is the list's last.
constexpr std::size_t kShortPage = 9;
// Height of the two list-switch buttons; the 2-point line under them sits at this y.
constexpr double kTabHeight = 48;
constexpr double kBarHeight = 60;

double screenWidth() { return platform::Screen::main().size().width; }
double screenHeight() { return platform::Screen::main().size().height; }

// Any Value that holds no text reads as "".
std::string text(const platform::Value& value) {
    const std::string* t = value.text();
    return t ? *t : std::string();
}

// The uid sent with every request; it is "" when no login information is held.
std::string loggedInUid() {
    auto info = GlobalInfo::getInstance().loginInformationModel();
    return info ? text(info->id) : std::string();
}

// The title is dark grey normally and the brand colour when selected; scrollViewDidScroll flips
// the selection.
std::shared_ptr<platform::Button> makeTabButton(platform::Rect frame, const std::string& title, const std::string& name) {
    auto button = platform::Button::make(platform::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(platform::Color::darkGray());
    button->setTitleColor(kBrandColor, platform::ControlState::Selected);
    button->setName(name);
    return button;
}

}  // namespace

// The view does not extend under the top bar, so y = 0 is just below it.
InviteFriendsViewController::InviteFriendsViewController() { setExtendsUnderTopBar(false); }

// shared_from_this needs the controller to be owned by a shared_ptr already; calling it before
// that throws.
std::shared_ptr<InviteFriendsViewController> InviteFriendsViewController::self() {
    return std::static_pointer_cast<InviteFriendsViewController>(shared_from_this());
}

// The storyboard's layout: tab buttons and their line, the pager, the bar.
void InviteFriendsViewController::loadView() {
    platform::ViewController::loadView();
    const double W = screenWidth();
    auto root = view();
    root->setBackgroundColor(platform::Color::rgb(246, 246, 246));
    btnTime = makeTabButton({0, 0, W / 2, kTabHeight}, "注册时间", "btnTime");
    btnTime->addTarget(self(), &InviteFriendsViewController::btnTimeClick, "btnTimeClick:");
    root->addSubview(btnTime);
    btnNum = makeTabButton({W / 2, 0, W / 2, kTabHeight}, "分红收入", "btnNum");
    // Both tab buttons call btnTimeClick, which tells them apart by address.
    btnNum->addTarget(self(), &InviteFriendsViewController::btnTimeClick, "btnTimeClick:");
    root->addSubview(btnNum);
    // The line starts under the left button and is half the screen wide; scrollViewDidScroll moves
    // it.
    btnLine = std::make_shared<platform::View>(platform::Rect(0, kTabHeight, W / 2, 2));
    btnLine->setBackgroundColor(kBrandColor);
    btnLine->setName("btnLine");
    root->addSubview(btnLine);
    scrollView = std::make_shared<platform::ScrollView>();
    scrollView->setPagingEnabled(true);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setName("scrollView");
    root->addSubview(scrollView);
    bottomView = std::make_shared<platform::View>();
    bottomView->setBackgroundColor(platform::Color::whiteColor());
    bottomView->setName("bottomView");
    root->addSubview(bottomView);
    sendMessageButton_ = platform::Button::make(platform::ButtonType::Custom, {20, 10, W - 40, 40});
    sendMessageButton_->setTitle("唤醒好友");
    sendMessageButton_->setTitleColor(platform::Color::whiteColor());
    sendMessageButton_->setBackgroundColor(kBrandColor);
    sendMessageButton_->setName("btnSendMessage");
    sendMessageButton_->addTarget(self(), &InviteFriendsViewController::btnSendMessage, "btnSendMessage:");
    bottomView->addSubview(sendMessageButton_);
}

void InviteFriendsViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    setTitle(kInvitedFriendsTitle);
    // Both lists start at page 1 with the registration list shown, so getData here loads only that
    // list; the dividend list waits until it is first scrolled to.
    pageTime = 1;
    pageMoney = 1;
    type = kFriendsByRegistration;
    setUI();
    getData();
    alertLabel();
    // Refresh controls go on after setUI because the tables exist only from then on.
    installRefresh(*timeTableView, true);
    installRefresh(*numTableView, false);
}

void InviteFriendsViewController::setUI() {
    const double W = screenWidth(), H = screenHeight();
    // The pager loses 50 points at the top for the tabs and line, and 64 plus the 60-point bar
    // below; a 667-point-high screen gives 493.
    scrollView->setFrame({0, 50, W, H - 50 - 64 - kBarHeight});
    // Content twice the screen wide with height 0 gives two side-by-side pages that scroll only
    // horizontally.
    scrollView->setContentSize({2 * W, 0});
    // The scroll delegate also receives the tables' own scrolls, which is why scrollViewDidScroll
    // checks which view scrolled.
    scrollView->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
    const double listHeight = scrollView->frame().height();
    timeTableView = std::make_shared<platform::TableView>(platform::Rect(0, 0, W, listHeight), platform::TableViewStyle::Plain);
    timeTableView->setName("timeTableView");
    // At x = W the dividend table fills the pager's second page.
    numTableView = std::make_shared<platform::TableView>(platform::Rect(W, 0, W, listHeight), platform::TableViewStyle::Plain);
    numTableView->setName("numTableView");
    for (const auto& table : {timeTableView, numTableView}) {
        table->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
        table->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self()));
        table->setSeparatorInset({0, 0, 0, 0});
        auto footer = std::make_shared<platform::View>();
        footer->setBackgroundColor(platform::Color::clear());
        table->setTableFooterView(footer);
        scrollView->addSubview(table);
    }
    // The bar sits directly below the pager: 50 + 493 = 543 = 667 - 60 - 64.
    bottomView->setFrame({0, H - kBarHeight - 64, W, kBarHeight});
    btnTime->setSelected(true);
}

// Each table gets a "no friends" label 40 points high that ends at the table's middle; it stays
// hidden until a reply leaves that list empty.
void InviteFriendsViewController::alertLabel() {
    const double W = screenWidth();
    auto make = [W](platform::TableView& table, const char* name) {
        auto label = std::make_shared<platform::Label>(platform::Rect(0, table.frame().height() / 2 - 40, W, 40));
        label->setText(kNoFriendsText);
        label->setTextAlignment(platform::TextAlignment::Center);
        label->setTextColor(kLightGrey);
        label->setFont(platform::Font::system(16));
        label->setName(name);
        label->setHidden(true);
        table.addSubview(label);
        return label;
    };
    label1 = make(*timeTableView, "label1");
    label2 = make(*numTableView, "label2");
}

// A pull resets that list's page number to 1, and the footer advances it; both then call getData,
// which loads whichever list type currently names.
void InviteFriendsViewController::installRefresh(platform::TableView& table, bool byRegistration) {
    std::weak_ptr<InviteFriendsViewController> weak = self();
    auto header = UIUtil::getInstance().getRotateAnimationHeaderWithRefreshingBlock([weak, byRegistration] {
        auto screen = weak.lock();
        if (!screen) return;
        (byRegistration ? screen->pageTime : screen->pageMoney) = 1;
        screen->getData();
    });
    platform::RefreshHeader::install(table, header);
    (byRegistration ? timeHeader_ : numHeader_) = header;
    // The load-more footer keeps only a weak reference to the screen, so it does not hold the
    // controller alive.
    auto footer = platform::LoadMoreFooter::footerWithRefreshingBlock([weak, byRegistration] {
        auto screen = weak.lock();
        if (!screen) return;
        // The number moves on before the request; a failed or dropped page is asked for again.
        ++(byRegistration ? screen->pageTime : screen->pageMoney);
        screen->getData();
    });
    platform::LoadMoreFooter::install(table, footer);
}

// Returns nullptr for any table other than the two lists.
std::shared_ptr<RotateRefreshHeader> InviteFriendsViewController::headerOf(const platform::TableView& table) const {
    if (&table == timeTableView.get()) return timeHeader_;
    if (&table == numTableView.get()) return numHeader_;
    return nullptr;
}

// Switching lists.

void InviteFriendsViewController::btnTimeClick(platform::Button& sender) {
    const double W = screenWidth();
    // The offset change is animated; the selection and the line follow in scrollViewDidScroll once
    // the offset lands on 0 or W.
    if (&sender == btnTime.get()) scrollView->setContentOffset({0, 0}, true);
    if (&sender == btnNum.get()) scrollView->setContentOffset({W, 0}, true);
}

void InviteFriendsViewController::scrollViewDidScroll(platform::ScrollView& scrolled) {
    if (&scrolled != scrollView.get()) return;
    const double W = screenWidth();
    const double x = scrolled.contentOffset().x;
    platform::Rect line = btnLine->frame();
    // Only the exact offsets 0 and W switch lists, so in-between positions during paging change
    // nothing. The first arrival on the dividend page, while moneyModel is still null, starts its
    // first load; later arrivals do not reload.
    if (x == W) {
        btnNum->setSelected(true);
        btnTime->setSelected(false);
        type = kFriendsByDividend;
        if (!moneyModel) getData();
        line.origin.x = W / 2;
        line.size.width = W / 2;
        btnLine->setFrame(line);
    } else if (x == 0) {
        btnTime->setSelected(true);
        btnNum->setSelected(false);
        type = kFriendsByRegistration;
        line.origin.x = 0;
        line.size.width = W / 2;
        btnLine->setFrame(line);
    }
}

// Pages.

void InviteFriendsViewController::getData() {
    // The list type and page are captured when the request is sent, so the reply is applied to the
    // list it asked for even if the user switches lists meanwhile.
    const std::string listType = type;
    const bool byRegistration = listType != kFriendsByDividend;
    const long page = byRegistration ? pageTime : pageMoney;
    RequestParameters parameters{
        {"uid", loggedInUid()}, {"type", listType}, {"page", std::to_string(page)}, {"pagesize", kPageSize}};
    std::weak_ptr<InviteFriendsViewController> weak = self();
    ListPageReplies& replies = byRegistration ? timeReplies_ : moneyReplies_;
    // The ticket comes from that list's reply tracker, a first-page one for page 1 and a next-page
    // one otherwise. A dropped request ends the refresh controls without a result.
    ReplyRules rules = ReplyRules()
                           .withTicket(page == 1 ? replies.firstPageSent() : replies.nextPageSent())
                           .whenDropped([weak] {
                               if (auto screen = weak.lock()) screen->endAllRefreshing(false);
                           });
    NetworkUtil::httpRequest<InviteFriendsViewModel>(
        "POST", Settings::current().accountAddress(kMyInvitePath), &parameters,
        /*withShowLoding=*/false, /*withSSL=*/true, /*screemLock=*/false,
        [weak, listType, page](std::shared_ptr<InviteFriendsViewModel> reply) {
            if (auto screen = weak.lock()) screen->replyArrived(listType, page, reply);
        },
        [weak, byRegistration, page](const NetworkFailure& failure) {
            auto screen = weak.lock();
            if (!screen) return;
            // A failed first page ends the first-page wait, so replyArrived accepts next pages
            // again.
            if (page == 1) (byRegistration ? screen->timeReplies_ : screen->moneyReplies_).firstPageEnded();
            // The next load asks for the page after those the list shows.
            (byRegistration ? screen->pageTime : screen->pageMoney) =
                std::max(byRegistration ? screen->timePagesHeld_ : screen->moneyPagesHeld_, 1L);
            // For example, with three pages held, a failed request for page 4 resets the number to
            // 3, so the footer's next load asks for 4 again; with none held the number becomes 1.
            screen->requestFailed(failure);
        },
        std::move(rules));
}

// Applies one page to the list it was requested for, keeping held as the last page whose rows are
// shown.
void InviteFriendsViewController::replyArrived(const std::string& listType, long page,
                                               const std::shared_ptr<InviteFriendsViewModel>& received) {
    const bool byRegistration = listType != kFriendsByDividend;
    long& held = byRegistration ? timePagesHeld_ : moneyPagesHeld_;
    long& number = byRegistration ? pageTime : pageMoney;
    ListPageReplies& replies = byRegistration ? timeReplies_ : moneyReplies_;
    if (page == 1) replies.firstPageEnded();
    // With two pages held and no first page pending, a reply for page 3 is added, while one for
    // page 5 is refused and the number falls back to 2.
    if (page > 1 && (replies.awaitingFirstPage() || page != held + 1)) {
        // A next page that does not follow the rows shown (a pull asked
        // for the first page again, which has not come yet): not added.
        number = std::max(held, 1L);
        endAllRefreshing(false);
        return;
    }
    // A reply without a page reads as an empty page.
    auto reply = received ? received : std::make_shared<InviteFriendsViewModel>();
    (byRegistration ? timeModel : moneyModel) = reply;
    // A static empty vector lets a reply without data read as zero rows.
    static const std::vector<std::shared_ptr<InviteFriendsListModel>> kNone;
    const auto& rows = reply->data ? reply->data->list : kNone;
    auto& table = byRegistration ? *timeTableView : *numTableView;
    // A short page ends that table's paging by removing its footer.
    if (rows.size() <= kShortPage && footerOf(table)) platform::LoadMoreFooter::remove(table);
    auto& list = byRegistration ? arrTime : arrMoney;
    // The reply's own page decides: a first page replaces the rows, a next one follows them.
    if (page == 1) {
        list = rows;
    } else {
        list.insert(list.end(), rows.begin(), rows.end());
    }
    // Held and number both become the reply's page, so the next footer load asks for the page
    // after it.
    held = page;
    number = page;
    (byRegistration ? label1 : label2)->setHidden(!list.empty());
    table.reloadData();
    // This ends the headers and any running footer of both lists, not only the list that replied.
    endAllRefreshing(true);
}

void InviteFriendsViewController::requestFailed(const NetworkFailure& failure) {
    // Only a transport error is shown, using its description; other failures just end the refresh
    // controls.
    if (failure.transportError) platform::BusyIndicator::shared().showError(failure.transportError->description);
    endAllRefreshing(false);
}

// With a result, each header goes through UIUtil's refreshHeader with true; without one, it ends
// directly. Headers not installed yet are skipped.
void InviteFriendsViewController::endAllRefreshing(bool withResult) {
    for (const auto& header : {timeHeader_, numHeader_}) {
        if (!header) continue;
        if (withResult) {
            UIUtil::getInstance().refreshHeader(header, true);
        } else {
            header->endRefreshing();
        }
    }
    for (const auto& table : {timeTableView, numTableView}) {
        // footerOf returns null once a short page has removed the footer, and such a table is
        // skipped.
        if (auto footer = footerOf(*table); footer && footer->isRefreshing()) footer->endRefreshing();
    }
}

// Rows.

const std::vector<std::shared_ptr<InviteFriendsListModel>>* InviteFriendsViewController::rowsOf(
    const platform::TableView& table) const {
    // Returns null for any other table, which numberOfRows reads as zero rows.
    if (&table == timeTableView.get()) return &arrTime;
    if (&table == numTableView.get()) return &arrMoney;
    return nullptr;
}

long InviteFriendsViewController::numberOfRows(platform::TableView& table, long) {
    const auto* rows = rowsOf(table);
    return rows ? static_cast<long>(rows->size()) : 0;
}

// Every row is the cell's fixed 75 points high.
std::optional<double> InviteFriendsViewController::heightForRow(platform::TableView&, platform::IndexPath) {
    return InviteFriendsCell::kRowHeight;
}

std::shared_ptr<platform::TableViewCell> InviteFriendsViewController::cellForRow(platform::TableView& table,
                                                                                 platform::IndexPath indexPath) {
    // The selection style is set only on newly made cells; reused cells keep the one they already
    // have.
    auto cell = std::dynamic_pointer_cast<InviteFriendsCell>(table.dequeueReusableCell(InviteFriendsCell::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<InviteFriendsCell>();
        cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    }
    cell->setLayoutMargins({0, 0, 0, 0});
    cell->setSeparatorInset({0, 0, 0, 0});
    const auto* rows = rowsOf(table);
    // For a row outside the list, the dequeued cell is returned unfilled.
    if (!rows || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows->size()) return cell;
    const auto& row = (*rows)[static_cast<std::size_t>(indexPath.row)];
    // A null row entry fills the cell like an empty record: "+" alone, the placeholder nickname
    // and the time text of "".
    const InviteFriendsListModel empty;
    const InviteFriendsListModel& invited = row ? *row : empty;
    // The dividend is shown as sent, with a "+" prefix: "3.50" becomes "+3.50".
    cell->dividendLabel->setText("+" + text(invited.dividend));
    const std::string nickname = text(invited.nickname);
    cell->nicknameLabel->setText(nickname.empty() ? "用户还没有昵称" : nickname);
    cell->addtimeLabel->setText("注册时间：" + TimestampConversionTime(text(invited.addtime)));
    // The "headImage" picture is the placeholder passed to the image loader for the avatar.
    platform::ImageLoader::shared().loadImage(*cell->headImgView, text(invited.headimgurl), platform::Image::named("headImage"));
    return cell;
}

// The zero insets are set again just before each row is displayed, in addition to cellForRow.
void InviteFriendsViewController::willDisplayCell(platform::TableView&, platform::TableViewCell& cell, platform::IndexPath) {
    cell.setSeparatorInset({0, 0, 0, 0});
    cell.setLayoutMargins({0, 0, 0, 0});
}

// The main run loop's current time is the reference date passed with the timestamp text.
std::string InviteFriendsViewController::TimestampConversionTime(const std::string& timestamp) {
    return registrationTimeText(timestamp, platform::Date{platform::RunLoop::main().now()});
}

// Wake friends.

void InviteFriendsViewController::btnSendMessage(platform::Button&) {
    // If the scene cannot be made, or no navigation controller holds this screen, the button does
    // nothing; the pushed screen hides the bottom bar.
    auto wake = platform::Storyboard::instantiateScene(kOneMessageScene);
    if (!wake) return;
    wake->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(wake, true);
}

}  // namespace pelvar
