#pragma once
// One column's article list: a table view with the application's
// pull-to-refresh header and an automatic load-more footer of the list
// package. A pull runs the refresh action; reaching the end of the list
// runs the load-more action. The header ends with "刷新成功" or "刷新失败"
// for 0.5 s; the footer can be removed, ended, or put in its no-more-data
// state.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/rotate_refresh_header.h"
#include "platform/kit/load_more_footer.h"
#include "platform/ui/table_view.h"

namespace pelvar {

class ArticleTableView : public platform::TableView {
public:
    enum class HeaderState { Idle, Refreshing };
    enum class FooterState { Idle, Loading, NoMoreData };

    explicit ArticleTableView(platform::Rect frame);

    // Header.
    void setRefreshAction(std::function<void()> action);
    void beginRefreshing();
    // Back to idle with the result text for 0.5 s.
    void endRefreshing(bool success);
    HeaderState headerState() const;
    // The header's idle title ("下拉刷新", or the last result for 0.5 s).
    std::string headerText() const;
    std::shared_ptr<RotateRefreshHeader> header() const { return header_; }

    // Footer: a new one in its idle state (replacing any other).
    void setLoadMoreFooter(std::function<void()> action, std::string idleText, std::string loadingText);
    void removeFooter();
    bool hasFooter() const { return static_cast<bool>(footer()); }
    void endLoading();
    void noticeNoMoreData();
    std::optional<FooterState> footerState() const;
    std::string footerText() const;
    std::shared_ptr<platform::LoadMoreFooter> footer() const { return platform::LoadMoreFooter::of(*this); }

private:
    std::shared_ptr<RotateRefreshHeader> header_;
};

}  // namespace pelvar
