/*
 * Shows the income ranking as a table under four column headings, fetched from the content service
 * with a limit of 30 on load and on each pull of the rotating refresh header. viewDidLoad adjusts
 * the gaps to the screen before laying out the headings, wires the table, installs the header and
 * starts the first request. A reply holding a list replaces dataArray_ and reloads the table on
 * the main run loop. A failed request, or a reply without a list, ends the refresh as failed,
 * shows an error and keeps the old rows. Callbacks hold the screen weakly, so a closed screen
 * ignores late replies.
 */
#include "earning/ranking/income_range_controller.h"

#include <algorithm>

#include "core/models/dictionary_data_model.h"
#include "core/network_util.h"
#include "core/rotate_refresh_header.h"
#include "core/settings.h"
#include "core/ui_util.h"
#include "earning/ranking/range_cell.h"
#include "platform/kit/busy_indicator.h"
#include "platform/kit/refresh_header.h"
#include "platform/records/json_mapping.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"

namespace pelvar {
namespace {

constexpr const char* kRankingPath = "/api/income/ranking";
constexpr const char* kRankingLimit = "30";
constexpr double kHeadingHeight = 36;
constexpr double kHeadingWidth = 70;

std::shared_ptr<platform::Label> heading(const std::string& name, const std::string& text,
                                         platform::TextAlignment alignment) {
    auto label = std::make_shared<platform::Label>();
    label->setName(name);
    label->setText(text);
    label->setFont(platform::Font::system(13));
    label->setTextColor(platform::Color::rgb(153, 153, 153));
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

// shared_from_this needs the controller to be owned by a shared_ptr already; the cast gives the
// derived type that callbacks hold weakly.
std::shared_ptr<IncomeRangeController> IncomeRangeController::self() {
    return std::static_pointer_cast<IncomeRangeController>(shared_from_this());
}

void IncomeRangeController::loadView() {
    platform::ViewController::loadView();
    const platform::Size screen = platform::Screen::main().size();
    auto root = view();
    root->setBackgroundColor(platform::Color::whiteColor());
    rankTitle = heading("rankTitle", "排名", platform::TextAlignment::Left);
    nickNameTitle = heading("nickNameTitle", "用户", platform::TextAlignment::Left);
    friendTitle = heading("friendTitle", "邀请好友", platform::TextAlignment::Center);
    incomeTitle = heading("incomeTitle", "收入(元)", platform::TextAlignment::Right);
    for (const auto& label : {rankTitle, nickNameTitle, friendTitle, incomeTitle}) root->addSubview(label);
    // The table starts below the 36-point heading row and takes the screen height less 64 and the
    // headings; e.g. 568 gives 468.
    table = std::make_shared<platform::TableView>(
        platform::Rect(0, kHeadingHeight, screen.width, screen.height - 64 - kHeadingHeight));
    table->setName("table");
    root->addSubview(table);
    // These are the base gaps for the 320 x 568 layout; adjustToScreenSize changes them
    // afterwards.
    rightOffIncomeLabel.constant = 20;
    incomeRight.constant = 15;
    nickNameLeft.constant = 60;
}

void IncomeRangeController::layoutHeadings() {
    const double W = platform::Screen::main().size().width;
    // The view starts below the navigation bar.
    const double top = 0;
    rankTitle->setFrame({15, top, 40, kHeadingHeight});
    nickNameTitle->setFrame({nickNameLeft.constant, top, 80, kHeadingHeight});
    // The income heading is set against the right edge and the friends heading left of it: at 320
    // wide, income x = 235 and friends x = 235 − 15 − 70 = 150.
    incomeTitle->setFrame({W - incomeRight.constant - kHeadingWidth, top, kHeadingWidth, kHeadingHeight});
    friendTitle->setFrame(
        {incomeTitle->frame().x() - rightOffIncomeLabel.constant - kHeadingWidth, top, kHeadingWidth, kHeadingHeight});
}

void IncomeRangeController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    setTitle("收入排行榜");
    if (auto navigation = navigationController()) {
        navigation->navigationBar().setTitleFont(platform::Font::system(19));
        navigation->navigationBar().setTitleColor(platform::Color::whiteColor());
    }
    // The adjustment runs first because layoutHeadings reads the constants it changes.
    adjustToScreenSize();
    layoutHeadings();
    table->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self()));
    table->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
    table->setRowHeight(RangeCell::kRowHeight);
    table->registerCell(RangeCell::kIdentifier, [] { return RangeCell::fromStoryboard(); });
    // The refresh block captures the screen weakly. The header is kept in header_, so a strong
    // capture would let the screen keep itself alive through its own header.
    std::weak_ptr<IncomeRangeController> weak = self();
    header_ = UIUtil::getInstance().getRotateAnimationHeaderWithRefreshingBlock([weak] {
        if (auto screen = weak.lock()) screen->startRankDataRequest();
    });
    platform::RefreshHeader::install(*table, header_);
    // The first load goes through the same request as a pull.
    startRankDataRequest();
}

void IncomeRangeController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
}

// Adds to the loadView constants by the longer screen side, so it must run once after loadView.
// 667 gives rightOff 40, incomeRight 25 and nickNameLeft 70; 736 gives 50, 35 and 75; 568 and
// shorter only set rightOff to 15.
void IncomeRangeController::adjustToScreenSize() {
    const auto& screen = platform::Screen::main();
    if (screen.deviceKind() != platform::DeviceKind::Phone) return;
    const double L = std::max(screen.size().width, screen.size().height);
    if (L <= 568) {
        rightOffIncomeLabel.constant = 15;
    } else if (L == 667) {
        rightOffIncomeLabel.constant = 40;
        incomeRight.constant += 10;
        nickNameLeft.constant += 10;
    } else if (L == 736) {
        rightOffIncomeLabel.constant = 50;
        incomeRight.constant += 20;
        nickNameLeft.constant += 15;
    }
}

void IncomeRangeController::startRankDataRequest() {
    // The limit is sent as the text "30" in a POST over SSL, without the loading indicator.
    RequestParameters parameters{{"limit", kRankingLimit}};
    std::weak_ptr<IncomeRangeController> weak = self();
    NetworkUtil::httpRequest<DictionaryDataModel>(
        "POST", Settings::current().contentAddress(kRankingPath), &parameters,
        /*withShowLoding=*/false, /*withSSL=*/true, /*screemLock=*/true,
        [weak](std::shared_ptr<DictionaryDataModel> reply) {
            auto screen = weak.lock();
            if (!screen) return;
            // A missing reply and data that is not a list are both treated as a failure.
            const platform::List* entries = reply ? reply->data.list() : nullptr;
            if (!entries) {
                // No list to show: the rows shown stay.
                screen->rankingFailed();
                return;
            }
            screen->rankingArrived(*entries);
        },
        [weak](const NetworkFailure&) {
            if (auto screen = weak.lock()) screen->rankingFailed();
        });
}

void IncomeRangeController::rankingArrived(const platform::List& entries) {
    // Ends the refresh as successful before replacing the rows.
    UIUtil::getInstance().refreshHeader(header_, true);
    // The old rows are dropped before the new ones are read, so an empty list empties the table.
    dataArray_.clear();
    for (const platform::Value& entry : entries) {
        // An entry that is no object has no fields to show.
        if (entry.isDictionary()) dataArray_.push_back(platform::recordFromJson<rankModel>(entry));
    }
    std::weak_ptr<IncomeRangeController> weak = self();
    // The reload is posted to the main run loop, so the table changes only there.
    platform::RunLoop::main().post([weak] {
        if (auto screen = weak.lock()) screen->table->reloadData();
    });
}

void IncomeRangeController::rankingFailed() {
    // Ends the refresh as failed and shows the error text; dataArray_ is left as it was.
    UIUtil::getInstance().refreshHeader(header_, false);
    platform::BusyIndicator::shared().showError(kRequestFailedText);
}

// One row per parsed entry; the section is ignored.
long IncomeRangeController::numberOfRows(platform::TableView&, long) { return static_cast<long>(dataArray_.size()); }

std::shared_ptr<platform::TableViewCell> IncomeRangeController::cellForRow(platform::TableView& tableView,
                                                                          platform::IndexPath indexPath) {
    // Reuses a queued cell when the table has one of this type; otherwise it makes a fresh one
    // adjusted to the screen.
    auto cell = std::dynamic_pointer_cast<RangeCell>(tableView.dequeueReusableCell(RangeCell::kIdentifier));
    if (!cell) cell = RangeCell::fromStoryboard();
    const auto index = static_cast<std::size_t>(indexPath.row);
    // A row beyond the data gets a null entry, which the cell shows as empty fields.
    cell->creatContentOfCellWithModel(index < dataArray_.size() ? dataArray_[index] : nullptr, indexPath.row);
    return cell;
}

// The same fixed height that viewDidLoad sets as the row height.
std::optional<double> IncomeRangeController::heightForRow(platform::TableView&, platform::IndexPath) {
    return RangeCell::kRowHeight;
}

}  // namespace pelvar
