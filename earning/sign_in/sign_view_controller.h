#pragma once
// The daily sign-in screen: this month's or the previous month's calendar
// with the signed days marked, the count of consecutive signed days, the
// consecutive-days bar and the sign button. It draws at once from the
// persisted sign-in record (slot `signModel` of the global state), fetches
// the state from the account service at most once per load (and not at all
// when the record already holds the logged-in account's state of the day in
// UTC+8), and a sign-in that counted pops up the sign-in red packet.

#include <memory>
#include <optional>
#include <string>

#include "core/models/sign_model.h"
#include "core/user_action.h"
#include "earning/sign_in/sign_day_collection_cell.h"
#include "earning/sign_in/sign_moving_table_view_cell.h"
#include "earning/sign_in/sign_table_cells.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

class SignViewController : public platform::ViewController,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate,
                           public platform::CollectionViewDataSource,
                           public platform::CollectionViewDelegate {
public:
    // Tags of the views found anywhere in the table.
    static constexpr int kCalendarTag = 999;
    static constexpr int kSignCountLabelTag = 111;
    static constexpr int kSignedTodayViewTag = 222;
    // Seconds the underline takes to move under the other month's button.
    static constexpr double kUnderlineAnimationDuration = 0.5;
    static constexpr double kUnderlineY = 37;

    SignViewController();

    void loadView() override;
    void viewDidLoad() override;

    // Storyboard actions.
    void lastMonthBtn(platform::Button& sender);
    void thisMonthBtn(platform::Button& sender);
    void signButton(platform::Button& sender);

    // Loading.
    void initView();
    void creatBottomView();
    // Fetches the state unless the record is the logged-in account's of today (UTC+8).
    void getData();
    bool isSameUid(const platform::Value& uid) const;
    // True when the global record's date is not today's in UTC+8 (not fetched today).
    bool isTodayUploaded() const;
    void saveData(std::int32_t is_sign, const platform::Value& sign_num, const platform::Value& dateline,
                  const platform::Value& pre, const platform::Value& now, const platform::Value& uid);

    // Redrawing.
    void updateArray(const std::shared_ptr<SignModel>& record);
    void changeMonth();
    void updateCollectionView();
    void motifyButtonTitleColor();
    void changeSignBtn(std::int32_t is_sign);
    void isTodaySign(std::int32_t is_sign);
    void updateSignNum(int count);

    // The sign request; none while one of the account is under way, also one
    // that this screen's predecessor sent before it closed.
    void signIn();
    bool isSignRequestUnderWay() const { return UserActions::isUnderWay(UserAction::signIn); }

    // Table data source and delegate.
    long numberOfSections(platform::TableView& table) override;
    long numberOfRows(platform::TableView& table, long section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForHeader(platform::TableView& table, long section) override;
    std::optional<double> heightForFooter(platform::TableView& table, long section) override;
    void willDisplayCell(platform::TableView& table, platform::TableViewCell& cell, platform::IndexPath indexPath) override;

    // Month calendar data source and delegate.
    long numberOfItems(platform::CollectionView& calendar, long section) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItem(platform::CollectionView& calendar,
                                                              platform::IndexPath indexPath) override;
    std::optional<platform::Size> sizeForItem(platform::CollectionView& calendar, platform::IndexPath indexPath) override;
    std::optional<platform::EdgeInsets> insetForSection(platform::CollectionView& calendar, long section) override;

    // Fields.
    std::shared_ptr<platform::TableView> tableView() const { return tableView_.lock(); }
    std::shared_ptr<platform::Button> signButtonView() const { return signButton_.lock(); }
    bool isThisMonth() const { return isThisMonth_; }
    std::shared_ptr<SignModel> signmodel() const { return signmodel_; }
    std::shared_ptr<platform::Button> lastMonthButton() const { return lastMonthBtn_.lock(); }
    std::shared_ptr<platform::Button> thisMonthButton() const { return thisMonthBtn_.lock(); }
    const platform::Value& signArray() const { return SignArray_; }
    const platform::Value& lastSignArray() const { return LastSignArray_; }
    std::shared_ptr<platform::View> bottomView() const { return bottomView_; }
    // The month calendar (tag 999), once the table has its row.
    std::shared_ptr<platform::CollectionView> calendarView() const;

private:
    std::shared_ptr<SignViewController> self();
    // The replies store what the service confirmed whether or not the screen
    // is still there; the screen, when it is, shows it.
    static void fetchArrived(const std::weak_ptr<SignViewController>& screen, const platform::Value& data);
    static void signArrived(const std::weak_ptr<SignViewController>& screen, const platform::Value& message,
                            const platform::Value& data, UserActionTicketPtr ticket);
    void signFailed();
    // A sign request of the account under way when the screen opened: shown
    // as under way, and redrawn from the record once it has its answer.
    void followSignUnderWay();
    void moveUnderline(double x);

    std::weak_ptr<platform::TableView> tableView_;
    std::weak_ptr<platform::Button> signButton_;
    bool isThisMonth_ = false;
    std::shared_ptr<SignModel> signmodel_;
    std::weak_ptr<platform::Button> lastMonthBtn_;
    std::weak_ptr<platform::Button> thisMonthBtn_;
    platform::Value SignArray_ = platform::List{};
    platform::Value LastSignArray_ = platform::List{};
    std::shared_ptr<platform::View> bottomView_;
};

}  // namespace pelvar
