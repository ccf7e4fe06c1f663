/*
 * Connects the feed table's refresh header and load-more footer. The header is kept in header_,
 * and every header call does nothing until setRefreshAction has installed one. The footer is never
 * stored; each call looks it up on the table through LoadMoreFooter::of. So each footer call sees
 * whatever footer is installed at that moment, or none after removeFooter.
 */
#include "earning/feed/article_table_view.h"

#include "core/ui_util.h"
#include "platform/kit/refresh_header.h"

namespace pelvar {

ArticleTableView::ArticleTableView(platform::Rect frame) : platform::TableView(frame, platform::TableViewStyle::Plain) {
    setClipsToBounds(true);
}

void ArticleTableView::setRefreshAction(std::function<void()> action) {
    header_ = UIUtil::getInstance().getRotateAnimationHeaderWithRefreshingBlock(std::move(action));
    platform::RefreshHeader::install(*this, header_);
}

void ArticleTableView::beginRefreshing() {
    if (header_) header_->beginRefreshing();
}

void ArticleTableView::endRefreshing(bool success) {
    // Ending goes through the shared UI helper rather than the header itself, with `success`
    // choosing which result text it shows.
    if (header_) UIUtil::getInstance().refreshHeader(header_, success);
}

ArticleTableView::HeaderState ArticleTableView::headerState() const {
    return header_ && header_->isRefreshing() ? HeaderState::Refreshing : HeaderState::Idle;
}

std::string ArticleTableView::headerText() const {
    return header_ ? header_->title(platform::RefreshState::Idle) : std::string();
}

void ArticleTableView::setLoadMoreFooter(std::function<void()> action, std::string idleText, std::string loadingText) {
    auto footer = platform::LoadMoreFooter::footerWithRefreshingBlock(std::move(action));
    footer->setTitle(std::move(idleText), platform::RefreshState::Idle);
    footer->setTitle(std::move(loadingText), platform::RefreshState::Refreshing);
    platform::LoadMoreFooter::install(*this, footer);
}

void ArticleTableView::removeFooter() {
    if (hasFooter()) platform::LoadMoreFooter::remove(*this);
}

void ArticleTableView::endLoading() {
    // Only a footer that reports it is refreshing gets ended; an idle footer, or no footer at all,
    // is left as it is.
    if (auto f = footer(); f && f->isRefreshing()) f->endRefreshing();
}

void ArticleTableView::noticeNoMoreData() {
    if (auto f = footer()) f->endRefreshingWithNoMoreData();
}

std::optional<ArticleTableView::FooterState> ArticleTableView::footerState() const {
    auto f = footer();
    if (!f) return std::nullopt;
    // No-more-data is tested first, so it wins if the footer also reports that it is refreshing.
    if (f->state() == platform::RefreshState::NoMoreData) return FooterState::NoMoreData;
    if (f->isRefreshing()) return FooterState::Loading;
    return FooterState::Idle;
}

std::string ArticleTableView::footerText() const {
    auto f = footer();
    return f ? f->title(f->state()) : std::string();
}

}  // namespace pelvar
