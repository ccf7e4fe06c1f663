// The sign-in screen's construction, its state fetch, its redraw and the
// sign request.
#include "earning/sign_in/sign_view_controller.h"

#include <cstdio>
#include <limits>

#include "core/global_info.h"
#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/settings.h"
#include "core/ui/brand_color.h"
#include "core/ui/greys.h"
#include "earning/share_to_earn/red_packet_view.h"
#include "earning/share_to_earn/share_content.h"
#include "earning/sign_in/calendar_manager.h"
#include "earning/sign_in/sign_rules.h"
#include "platform/records/json_mapping.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/screen.h"

namespace pelvar {
namespace {

// Layout heights in points; the month buttons' height is also the y where the underline sits.
constexpr double kMonthButtonHeight = 37;
constexpr double kNavigationBarBottom = 64;
constexpr double kSignButtonHeight = 36;
constexpr double kSignButtonCornerRadius = 18;

// Background of the sign button once signed or while a sign request is under way.
const platform::Color kGrey = platform::Color::rgb(212, 212, 212);
const platform::Color kIdleTitle = kMiddleGrey;

// Creates an empty record on first use, so callers always get a record.
std::shared_ptr<SignModel> globalRecord() {
    auto& global = GlobalInfo::getInstance();
    if (!global.signModel()) global.setSignModel(std::make_shared<SignModel>());
    return global.signModel();
}

// Writes the sign-in state into the global record and archives it.
std::shared_ptr<SignModel> storeSignState(std::int32_t is_sign, const platform::Value& sign_num,
                                          const platform::Value& dateline, const platform::Value& pre,
                                          const platform::Value& now, const platform::Value& uid) {
    // All six fields are replaced on the one shared global record, so every holder of that pointer
    // sees the new state.
    auto record = globalRecord();
    record->is_sign = is_sign;
    record->sign_num = sign_num;
    record->dateline = dateline;
    record->pre = pre;
    record->now = now;
    record->uid = uid;
    GlobalInfo::getInstance().persistModel(record);
    return record;
}

std::string loggedInId() {
    auto info = GlobalInfo::getInstance().loginInformationModel();
    // Gives an empty text when no one is logged in or the id reads as no text.
    return info ? replyText(info->id).value_or("") : std::string();
}

std::shared_ptr<platform::Button> monthButton(const std::string& name, const std::string& title, platform::Rect frame) {
    auto button = platform::Button::make(platform::ButtonType::Custom, frame);
    button->setName(name);
    button->setTitle(title);
    button->titleLabel().setFont(platform::Font::system(15));
    return button;
}

}  // namespace

SignViewController::SignViewController() {
    setExtendsUnderTopBar(false);
    // The sign button stands where the tab bar would be.
    setHidesBottomBarWhenPushed(true);
    setTitle("每日签到");
}

std::shared_ptr<SignViewController> SignViewController::self() {
    return std::static_pointer_cast<SignViewController>(shared_from_this());
}

void SignViewController::loadView() {
    platform::ViewController::loadView();
    const platform::Rect screen = platform::Screen::main().bounds();
    const double W = screen.width();
    // H is the height below the 64-point navigation bar.
    const double H = screen.height() - kNavigationBarBottom;
    auto root = view();
    root->setBackgroundColor(platform::Color::rgb(239, 239, 244));

    // The storyboard's layout: the two month buttons, the page, the sign button.
    auto last = monthButton("lastMonthBtn", "上月", {0, 0, W / 2, kMonthButtonHeight});
    // self() relies on shared_from_this, so the controller must already be owned by a shared_ptr
    // when the view loads.
    last->addTarget(self(), &SignViewController::lastMonthBtn, "lastMonthBtn:");
    root->addSubview(last);
    lastMonthBtn_ = last;
    auto current = monthButton("thisMonthBtn", "本月", {W / 2, 0, W / 2, kMonthButtonHeight});
    current->addTarget(self(), &SignViewController::thisMonthBtn, "thisMonthBtn:");
    root->addSubview(current);
    thisMonthBtn_ = current;

    // The sign button sits 14 points above the bottom. For example, H = 603 gives buttonY = 553,
    // and the table runs from y 38 to 10 points above the button.
    const double buttonY = H - kSignButtonHeight - 14;
    auto table = std::make_shared<platform::TableView>(
        platform::Rect{0, kMonthButtonHeight + 1, W, buttonY - kMonthButtonHeight - 1 - 10}, platform::TableViewStyle::Grouped);
    table->setName("tableView");
    root->addSubview(table);
    tableView_ = table;

    auto sign = platform::Button::make(platform::ButtonType::Custom, {20, buttonY, W - 40, kSignButtonHeight});
    sign->setName("signButton");
    sign->setTitle("签到");
    sign->setTitleColor(platform::Color::whiteColor());
    sign->setBackgroundColor(kBrandColor);
    sign->addTarget(self(), &SignViewController::signButton, "signButton:");
    root->addSubview(sign);
    signButton_ = sign;
}

// initView registers the cells before updateArray reloads the table. creatBottomView runs last, so
// the first redraw's moveUnderline finds no underline yet.
void SignViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    initView();
    signmodel_ = globalRecord();
    updateArray(signmodel_);
    followSignUnderWay();
    getData();
    creatBottomView();
}

void SignViewController::initView() {
    if (auto sign = signButtonView()) {
        sign->layer().setCornerRadius(kSignButtonCornerRadius);
        sign->setClipsToBounds(true);
    }
    auto table = tableView();
    if (!table) return;
    table->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self()));
    table->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
    // Zero insets, together with willDisplayCell, let the separators span the full width.
    table->setSeparatorInset({});
    table->registerCell(kSignWeekCellIdentifier, [] { return std::make_shared<SignWeekCell>(); });
    table->registerCell(kSignDayCellIdentifier, [] { return std::make_shared<SignDayCell>(kCalendarTag); });
    table->registerCell(kSignRecordCellIdentifier,
                        [] { return std::make_shared<SignRecordCell>(kSignCountLabelTag, kSignedTodayViewTag); });
    table->registerCell(kSignMoneyCellIdentifier, [] { return SignMovingTableViewCell::make(); });
    // isThisMonth_ is still false here, so the previous-month title is highlighted until the first
    // updateArray switches to this month.
    motifyButtonTitleColor();
}

void SignViewController::creatBottomView() {
    const double width = view()->frame().width();
    // The underline starts under the right-hand button, the current month, as a 1-point line just
    // below the month buttons.
    bottomView_ = std::make_shared<platform::View>(platform::Rect{width / 2, kUnderlineY, width / 2, 1});
    bottomView_->setName("bottomView");
    bottomView_->setBackgroundColor(kBrandColor);
    view()->addSubview(bottomView_);
}

// --- The state fetch.

bool SignViewController::isSameUid(const platform::Value& uid) const {
    const std::string id = loggedInId();
    // No logged-in id never matches, which forces a fetch.
    return !id.empty() && replyText(uid) == id;
}

bool SignViewController::isTodayUploaded() const {
    return replyText(globalRecord()->dateline).value_or("") != todayInUtcPlus8(platform::RunLoop::main().now());
}

void SignViewController::getData() {
    // The fetch is skipped only when the cached record belongs to the logged-in account and its
    // dateline equals today's UTC+8 date.
    if (signmodel_ && isSameUid(signmodel_->uid) && !isTodayUploaded()) return;
    RequestParameters parameters{{"uid", loggedInId()}};
    std::weak_ptr<SignViewController> weak = self();
    // A failed request is ignored, so the cached state stays on screen.
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().accountAddress("/api/sign/log"), &parameters,
        /*withShowLoding=*/false, /*withSSL=*/false, /*screemLock=*/false,
        [weak](std::shared_ptr<DictionaryDataModel> reply) {
            if (reply) fetchArrived(weak, reply->data);
        },
        [](const NetworkFailure&) {});
}

void SignViewController::fetchArrived(const std::weak_ptr<SignViewController>& weak, const platform::Value& data) {
    // A state that is no object is no state: the cached one stays.
    if (!data.isDictionary()) return;
    auto fetched = platform::recordFromJson<SignModel>(data);
    // The logged-in id is stored rather than the reply's uid, so the next getData's isSameUid
    // check can pass.
    auto record =
        storeSignState(fetched->is_sign, fetched->sign_num, fetched->dateline, fetched->pre, fetched->now, loggedInId());
    auto screen = weak.lock();
    if (!screen) return;
    // The screen keeps the fetched copy, while the global record holds the same values plus the
    // uid.
    screen->signmodel_ = fetched;
    // Both calls read identical sign fields; each one queues its own deferred calendar and label
    // update.
    screen->updateArray(record);
    screen->updateArray(fetched);
}

void SignViewController::saveData(std::int32_t is_sign, const platform::Value& sign_num, const platform::Value& dateline,
                                  const platform::Value& pre, const platform::Value& now, const platform::Value& uid) {
    // Stores the given state and redraws the screen from the stored record.
    updateArray(storeSignState(is_sign, sign_num, dateline, pre, now, uid));
}

// --- Redrawing.

void SignViewController::updateArray(const std::shared_ptr<SignModel>& record) {
    if (!record) return;
    // Non-list values become empty lists, so containsDay finds no signed day in them.
    SignArray_ = record->now.isList() ? record->now : platform::Value(platform::List{});
    LastSignArray_ = record->pre.isList() ? record->pre : platform::Value(platform::List{});
    // The first redraw switches the screen to the current month; later redraws keep the month
    // chosen with the buttons.
    if (!isThisMonth_) {
        isThisMonth_ = true;
        changeMonth();
        // The underline goes with the month shown (it is not there yet on the first redraw).
        moveUnderline(view()->frame().width() / 2);
    }
    // Sets the button at once; the posted isTodaySign sets it again along with the mark.
    changeSignBtn(record->is_sign);
    const int count = integerOf(record->sign_num);
    const std::int32_t isSign = record->is_sign;
    std::weak_ptr<SignViewController> weak = self();
    // The work is deferred to the run loop so it runs after the table reload below has created the
    // calendar row. The values are captured by value, and the weak pointer drops the work once the
    // screen is gone.
    platform::RunLoop::main().post([weak, count, isSign] {
        auto screen = weak.lock();
        if (!screen) return;
        if (auto calendar = screen->calendarView()) {
            // The data source is attached on every redraw because the calendar belongs to a table
            // cell that may be new.
            calendar->setDataSource(std::static_pointer_cast<platform::CollectionViewDataSource>(screen));
            calendar->setDelegate(std::static_pointer_cast<platform::CollectionViewDelegate>(screen));
            calendar->reloadData();
        }
        screen->updateSignNum(count);
        screen->isTodaySign(isSign);
    });
    if (auto table = tableView()) table->reloadData();
}

std::shared_ptr<platform::CollectionView> SignViewController::calendarView() const {
    auto table = tableView();
    // Null until the table has created its calendar row.
    return table ? std::dynamic_pointer_cast<platform::CollectionView>(table->viewWithTag(kCalendarTag)) : nullptr;
}

void SignViewController::changeMonth() {
    motifyButtonTitleColor();
    // The shared calendar manager must switch months before the reload, since numberOfItems and
    // cellForItem read its first weekday and day count.
    CalendarManager::getMonthDate(isThisMonth_);
    updateCollectionView();
}

void SignViewController::updateCollectionView() {
    if (auto calendar = calendarView()) calendar->reloadData();
}

void SignViewController::motifyButtonTitleColor() {
    if (auto last = lastMonthButton()) last->setTitleColor(isThisMonth_ ? kIdleTitle : kBrandColor);
    if (auto current = thisMonthButton()) current->setTitleColor(isThisMonth_ ? kBrandColor : kIdleTitle);
}

void SignViewController::changeSignBtn(std::int32_t is_sign) {
    auto sign = signButtonView();
    if (!sign) return;
    // Only the value 1 means signed; any other value leaves the button active.
    const bool signedToday = is_sign == 1;
    sign->setTitle(signedToday ? "已签到" : "签到");
    // Grey also while a sign request of the account is under way.
    sign->setBackgroundColor(signedToday || isSignRequestUnderWay() ? kGrey : kBrandColor);
    // Disabling the button stops taps once today is signed.
    sign->setEnabled(!signedToday);
}

void SignViewController::isTodaySign(std::int32_t is_sign) {
    if (auto table = tableView()) {
        // The mark is found through its tag and shown only for is_sign == 1.
        if (auto mark = table->viewWithTag(kSignedTodayViewTag)) mark->setHidden(is_sign != 1);
    }
    changeSignBtn(is_sign);
}

void SignViewController::updateSignNum(int count) {
    auto table = tableView();
    auto label = table ? std::dynamic_pointer_cast<platform::Label>(table->viewWithTag(kSignCountLabelTag)) : nullptr;
    if (!label) return;
    char text[32];
    // For example, a count of 7 shows as "7天".
    std::snprintf(text, sizeof text, "%d天", count);
    label->setText(text);
}

// --- Month switch.

void SignViewController::lastMonthBtn(platform::Button&) {
    // The month is redrawn only on an actual switch; the underline moves either way.
    if (isThisMonth_) {
        isThisMonth_ = false;
        changeMonth();
    }
    moveUnderline(0);
}

void SignViewController::thisMonthBtn(platform::Button&) {
    if (!isThisMonth_) {
        isThisMonth_ = true;
        changeMonth();
    }
    moveUnderline(view()->frame().width() / 2);
}

// The underline slides to the left or right half, half the view wide.
void SignViewController::moveUnderline(double x) {
    if (!bottomView_) return;
    const double width = view()->frame().width() / 2;
    auto underline = bottomView_;
    platform::View::animate(kUnderlineAnimationDuration,
                            [underline, x, width] { underline->setFrame({x, kUnderlineY, width, 1}); });
}

// --- Signing in.

void SignViewController::signButton(platform::Button&) { signIn(); }

void SignViewController::signIn() {
    // A second tap while the first request runs would count the day twice.
    // The action lasts from the tap until the reply's steps have run, also
    // for the screen opened again.
    auto ticket = UserActions::begin(UserAction::signIn);
    // A null ticket means a sign-in is already under way, so the tap does nothing.
    if (!ticket) return;
    // The button greys at once, before any reply arrives.
    if (auto sign = signButtonView()) sign->setBackgroundColor(kGrey);
    RequestParameters parameters{{"uid", loggedInId()}};
    std::weak_ptr<SignViewController> weak = self();
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().accountAddress("/api/sign"), &parameters,
        /*withShowLoding=*/false, /*withSSL=*/false, /*screemLock=*/false,
        [weak, ticket](std::shared_ptr<DictionaryDataModel> reply) {
            // Capturing the ticket in the success callback keeps the action under way until
            // signArrived releases it.
            if (reply) signArrived(weak, reply->msg, reply->data, ticket);
        },
        [weak](const NetworkFailure&) {
            // On failure the button returns to the active color only if the screen is still open
            // and today is not signed.
            if (auto screen = weak.lock()) screen->signFailed();
        },
        ReplyRules::forAction(ticket));
}

void SignViewController::followSignUnderWay() {
    // Nothing to follow unless a sign request started earlier is still running.
    if (!isSignRequestUnderWay()) return;
    std::weak_ptr<SignViewController> weak = self();
    // Once the earlier request ends, the screen redraws from the global record, which signArrived
    // has updated by then.
    UserActions::whenEnded(UserAction::signIn, [weak] {
        if (auto screen = weak.lock()) {
            screen->signmodel_ = globalRecord();
            screen->updateArray(screen->signmodel_);
        }
    });
}

void SignViewController::signFailed() {
    // Today stays signed once it is: a late refusal does not undo it.
    if (globalRecord()->is_sign == 1) return;
    if (auto sign = signButtonView()) sign->setBackgroundColor(kBrandColor);
}

void SignViewController::signArrived(const std::weak_ptr<SignViewController>& weak, const platform::Value& message,
                                     const platform::Value& data, UserActionTicketPtr ticket) {
    // Any reply message other than the success text leaves the record and screen unchanged.
    if (message.textOr() != kSignSuccessText) return;
    // The amount is copied out before posting, so the closure does not depend on the reply.
    const platform::Value money = data["money"];
    // The action goes on until the day is stored.
    platform::RunLoop::main().post([weak, money, ticket]() mutable {
        // The day counts whether or not the screen is still open.
        auto record = globalRecord();
        char count[32];
        // The count is stored as text, one more than before: sign_num "6" becomes "7".
        std::snprintf(count, sizeof count, "%d", integerOf(record->sign_num) + 1);
        // Copies today's signed days, or starts an empty list when the record holds no list.
        platform::List days = record->now.list() ? *record->now.list() : platform::List{};
        // Built in place: GCC 12 takes a moved temporary here as maybe uninitialized.
        days.emplace_back(CalendarManager::day(platform::Date{platform::RunLoop::main().now()}));
        // The dateline and the previous month's list are kept as they were; only the sign flag,
        // count, days and uid change.
        storeSignState(1, platform::Value(std::string(count)), record->dateline, record->pre, platform::Value(days),
                       loggedInId());
        // Ending the action only after the day is stored means anything waiting on its end reads
        // the new record.
        ticket.reset();
        auto screen = weak.lock();
        if (!screen) return;
        if (auto table = screen->tableView()) table->reloadData();
        // A reply without an amount has nothing to show in the red packet;
        // a screen that is no longer shown gets none.
        if (screen->isOnScreen() && (money.isText() || money.isNumber())) showSigninRedPacketViewWithPrice(screen, money);
        screen->signmodel_ = record;
        // Redraws the button, count, mark and calendar from the updated record.
        screen->updateArray(record);
        screen->updateCollectionView();
    });
}

// --- The table.

long SignViewController::numberOfSections(platform::TableView&) { return 2; }

// Section 0 holds the weekdays, the calendar and the count; section 1 holds the consecutive-days
// bar.
long SignViewController::numberOfRows(platform::TableView&, long section) { return section == 0 ? 3 : 1; }

std::shared_ptr<platform::TableViewCell> SignViewController::cellForRow(platform::TableView& table,
                                                                        platform::IndexPath indexPath) {
    if (indexPath.section == 1) {
        auto cell = table.dequeueReusableCell(kSignMoneyCellIdentifier);
        // Each time the bar is handed out it rereads the count and animates its fill.
        if (auto bar = std::dynamic_pointer_cast<SignMovingTableViewCell>(cell)) bar->updateRedMovingViewFrame();
        return cell;
    }
    switch (indexPath.row) {
    case 0: return table.dequeueReusableCell(kSignWeekCellIdentifier);
    case 1: return table.dequeueReusableCell(kSignDayCellIdentifier);
    default: return table.dequeueReusableCell(kSignRecordCellIdentifier);
    }
}

std::optional<double> SignViewController::heightForRow(platform::TableView&, platform::IndexPath indexPath) {
    // The calendar row's 199 points are shared among the 5 or 6 week rows in sizeForItem.
    if (indexPath.section == 1) return 65;
    switch (indexPath.row) {
    case 0: return 29;
    case 1: return 199;
    default: return 48;
    }
}

std::optional<double> SignViewController::heightForHeader(platform::TableView&, long section) {
    return section == 0 ? 11 : 13;
}

std::optional<double> SignViewController::heightForFooter(platform::TableView&, long) {
    // The smallest positive height: no footer shows.
    return std::numeric_limits<double>::min();
}

void SignViewController::willDisplayCell(platform::TableView&, platform::TableViewCell& cell, platform::IndexPath) {
    // Zero insets and margins run the separators edge to edge.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

// --- The month calendar.

long SignViewController::numberOfItems(platform::CollectionView&, long) {
    auto& calendar = CalendarManager::shareManager();
    // Either 35 or 42 cells, from the month the calendar manager last loaded.
    return calendarCellCount(calendar.firstWeekday(), calendar.dayInThisMonth());
}

std::shared_ptr<platform::CollectionViewCell> SignViewController::cellForItem(platform::CollectionView& calendarView,
                                                                              platform::IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<SignDayCollectionCell>(
        calendarView.dequeueReusableCell(kSignDayCollectionCellIdentifier, indexPath));
    if (!cell) return nullptr;
    auto& calendar = CalendarManager::shareManager();
    const long first = calendar.firstWeekday();
    const long days = calendar.dayInThisMonth();
    const long i = indexPath.row;
    // Cells before the first weekday and past the last day stay hidden. For example, first = 3 and
    // days = 30 give 35 cells, with indices 0–2 and 33–34 hidden.
    if (i < first || i >= first + days) {
        cell->setHidden(true);
        return cell;
    }
    // Index 3 with first = 3 gives day 1.
    const long day = i - first + 1;
    // Signed days come from this month's or the previous month's list, matching the month shown.
    const bool isSigned = containsDay(isThisMonth_ ? SignArray_ : LastSignArray_, static_cast<int>(day));
    // The round label needs the cell's size before it is styled.
    cell->setFrame(calendarView.frameForItem(indexPath));
    cell->updateDataWithSelected(isSigned, day, isThisMonth_);
    return cell;
}

std::optional<platform::Size> SignViewController::sizeForItem(platform::CollectionView& calendarView,
                                                              platform::IndexPath) {
    auto& calendar = CalendarManager::shareManager();
    // Gives 5 or 6 rows.
    const int rows = calendarCellCount(calendar.firstWeekday(), calendar.dayInThisMonth()) / 7;
    const platform::Rect bounds = calendarView.bounds();
    // The 0.1-point shave keeps seven items on one line despite rounding. A 375 × 199 calendar
    // with 5 rows gives items about 53.47 × 39.7.
    return platform::Size{bounds.width() / 7 - 0.1, bounds.height() / rows - 0.1};
}

std::optional<platform::EdgeInsets> SignViewController::insetForSection(platform::CollectionView&, long) {
    // Zero insets let the items fill the calendar edge to edge.
    return platform::EdgeInsets{};
}

}  // namespace pelvar
