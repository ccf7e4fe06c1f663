#pragma once
// One column's article list: a table view with a pull-to-refresh header
// and an automatic load-more footer. A pull past the header's height runs
// the refresh action; lifting the finger at the end of the list (or
// pushing up a list shorter than the view) runs the load-more action.
// The header ends with "刷新成功" or "刷新失败" for 0.5 s; the footer can be
// removed, ended, or put in its no-more-data state.

#include <functional>
#include <memory>
#include <string>

#include "platform/runloop/timer.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace pelvar {

class ArticleTableView : public platform::TableView {
public:
    enum class HeaderState { Idle, Refreshing };
    enum class FooterState { Idle, Loading, NoMoreData };

    static constexpr double kHeaderHeight = 54;
    static constexpr double kFooterHeight = 44;

    explicit ArticleTableView(platform::Rect frame);
    ~ArticleTableView() override;

    // Header.
    void setRefreshAction(std::function<void()> action);
    void beginRefreshing();
    // Back to idle with the result text for 0.5 s.
    void endRefreshing(bool success);
    HeaderState headerState() const { return headerState_; }
    std::string headerText() const;

    // Footer: a new one in its idle state (replacing any other).
    void setLoadMoreFooter(std::function<void()> action, std::string idleText, std::string loadingText);
    void removeFooter();
    bool hasFooter() const { return static_cast<bool>(footerLabel_); }
    void endLoading();
    void noticeNoMoreData();
    std::optional<FooterState> footerState() const;
    std::string footerText() const;

    void layoutSubviews() override;

    static constexpr const char* kIdleHeaderText = "下拉刷新";
    static constexpr const char* kPullingHeaderText = "松开刷新";
    static constexpr const char* kRefreshingHeaderText = "正在刷新";
    static constexpr const char* kNoMoreDataText = "没有更多了";

private:
    void scrolled(platform::ScrollEvent event);
    void placeHeaderAndFooter();
    void showFooterState();

    int observer_ = 0;
    std::function<void()> refreshAction_;
    HeaderState headerState_ = HeaderState::Idle;
    std::string idleHeaderText_ = kIdleHeaderText;
    std::shared_ptr<platform::Label> headerLabel_;
    std::shared_ptr<platform::Timer> headerReset_;

    std::function<void()> loadMoreAction_;
    FooterState footerState_ = FooterState::Idle;
    std::string footerIdleText_;
    std::string footerLoadingText_;
    std::shared_ptr<platform::Label> footerLabel_;
};

}  // namespace pelvar
