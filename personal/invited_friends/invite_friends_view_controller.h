#pragma once
// The friends the logged-in user invited, in two lists on two horizontal
// pages: by registration ("reg") and by dividend ("dividend"). Two tab
// buttons switch the pages and a line marks the current one; each list
// loads ten rows a page with pull-to-refresh and load-more. The bar at the
// bottom opens the wake-friends screen.

#include <memory>
#include <string>
#include <vector>

#include "core/reply_rules.h"
#include "personal/invited_friends/invite_friends_models.h"
#include "platform/kit/load_more_footer.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

class RotateRefreshHeader;
struct NetworkFailure;

inline constexpr const char* kInvitedFriendsTitle = "邀请的好友";
inline constexpr const char* kNoFriendsText = "暂无好友";
inline constexpr const char* kFriendsByRegistration = "reg";
inline constexpr const char* kFriendsByDividend = "dividend";

class InviteFriendsViewController : public platform::ViewController,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate {
public:
    InviteFriendsViewController();

    void loadView() override;
    void viewDidLoad() override;
    void setUI();
    void alertLabel();

    // Storyboard actions: either tab button; the wake-friends button.
    void btnTimeClick(platform::Button& sender);
    void btnSendMessage(platform::Button& sender);

    // The page that the list on screen (`type`) holds the number of.
    void getData();
    // "今天 HH:mm", "昨天 HH:mm", "前天 HH:mm" or "yyyy-MM-dd", in local time.
    static std::string TimestampConversionTime(const std::string& timestamp);

    // Table data source and delegate of both lists.
    long numberOfRows(platform::TableView& table, long section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, platform::IndexPath indexPath) override;
    void willDisplayCell(platform::TableView& table, platform::TableViewCell& cell, platform::IndexPath indexPath) override;
    // Scroll delegate of the two-page scroll view.
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;

    // Fields.
    std::shared_ptr<platform::ScrollView> scrollView;
    std::shared_ptr<platform::View> bottomView;
    std::shared_ptr<platform::TableView> timeTableView;
    std::shared_ptr<platform::TableView> numTableView;
    std::shared_ptr<platform::View> btnLine;
    std::shared_ptr<platform::Button> btnTime;
    std::shared_ptr<platform::Button> btnNum;
    long pageTime = 1;
    long pageMoney = 1;
    std::string type = kFriendsByRegistration;
    std::shared_ptr<InviteFriendsViewModel> timeModel;
    std::shared_ptr<InviteFriendsViewModel> moneyModel;
    std::shared_ptr<platform::Label> label1;
    std::shared_ptr<platform::Label> label2;
    std::vector<std::shared_ptr<InviteFriendsListModel>> arrTime;
    std::vector<std::shared_ptr<InviteFriendsListModel>> arrMoney;

    std::shared_ptr<platform::Button> sendMessageButton() const { return sendMessageButton_; }
    // The pull-to-refresh header of a list.
    std::shared_ptr<RotateRefreshHeader> headerOf(const platform::TableView& table) const;
    static std::shared_ptr<platform::LoadMoreFooter> footerOf(const platform::TableView& table) {
        return platform::LoadMoreFooter::of(table);
    }

private:
    std::shared_ptr<InviteFriendsViewController> self();
    void installRefresh(platform::TableView& table, bool byRegistration);
    void replyArrived(const std::string& listType, long page, const std::shared_ptr<InviteFriendsViewModel>& reply);
    void requestFailed(const NetworkFailure& failure);
    void endAllRefreshing(bool withResult);
    const std::vector<std::shared_ptr<InviteFriendsListModel>>* rowsOf(const platform::TableView& table) const;

    std::shared_ptr<platform::Button> sendMessageButton_;
    std::shared_ptr<RotateRefreshHeader> timeHeader_;
    std::shared_ptr<RotateRefreshHeader> numHeader_;
    // Each list's page requests (a pull makes earlier replies stale).
    ListPageReplies timeReplies_;
    ListPageReplies moneyReplies_;
    // The pages each list's rows hold (0 before its first reply).
    long timePagesHeld_ = 0;
    long moneyPagesHeld_ = 0;
};

}  // namespace pelvar
