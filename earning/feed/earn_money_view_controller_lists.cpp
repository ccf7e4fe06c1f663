// The feed screen's column request, its per-column lists with their first
// page, next pages and refresh, the rows and the tap that opens an article.
#include <string>

#include "core/network_util.h"
#include "core/settings.h"
#include "earning/feed/article_feed_cache.h"
#include "earning/feed/article_list_respond_model.h"
#include "earning/feed/article_page.h"
#include "earning/feed/article_table_view.h"
#include "earning/feed/article_type_list_model.h"
#include "earning/feed/earn_money_view_controller.h"
#include "earning/share_to_earn/share_to_earn_flow.h"
#include "platform/kit/busy_indicator.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"

namespace pelvar {
namespace {

constexpr const char* kColumnsPath = "/api/article/column";
constexpr const char* kArticlesPath = "/api/article";
// Subtracted from the screen height for each list. For H = 667 it leaves 514, matching the lists'
// scroll view.
constexpr double kListBottomSpace = 64 + 40 + 49;

// Only the text "200" counts as success. A code without text fails.
bool isSuccessCode(const platform::Value& code) {
    const std::string* text = code.text();
    return text && *text == "200";
}

// Null when the reply has no "data". The cache's store and append calls receive that null as it
// is.
const ArticleList* pageOf(const ArticleListRespondModel& reply) { return reply.data ? &reply.data->list : nullptr; }

// A page reply the service refused (its code is not "200"): its "msg" in
// the busy indicator's error style.
void showRefusedPage(const ArticleListRespondModel& reply) {
    const std::string* msg = reply.msg.text();
    // An absent "msg" shows as an empty error.
    platform::BusyIndicator::shared().showError(msg ? *msg : std::string());
}

// The failure of a page request in the busy indicator's error style: a
// transport failure's description (the phone's words for its kind; the
// library's own went to the log), or the refusing reply's "msg".
void showPageFailure(const NetworkFailure& failure) {
    // A transport failure takes priority. Otherwise a message appears only if the failure carries
    // a reply whose code is not "200".
    if (failure.transportError) {
        platform::BusyIndicator::shared().showError(failure.transportError->description);
        return;
    }
    auto reply = failure.recordAs<ArticleListRespondModel>();
    if (reply && !isSuccessCode(reply->code)) showRefusedPage(*reply);
}

}  // namespace

std::shared_ptr<ArticleTableView> EarnMoneyViewController::listWithTag(int tag) const {
    // Tags below 1 never match. A subview with the tag that isn't an ArticleTableView gives null.
    if (!contentScrollView_ || tag < 1) return nullptr;
    for (const auto& subview : contentScrollView_->subviews()) {
        if (subview->tag() == tag) return std::dynamic_pointer_cast<ArticleTableView>(subview);
    }
    return nullptr;
}

std::shared_ptr<ArticleTypeModel> EarnMoneyViewController::columnOfTag(int tag) const {
    // Tags are 1-based. With 3 columns, tag 3 maps to index 2, while tag 0 or 4 gives null.
    if (tag < 1 || static_cast<std::size_t>(tag) > tags_.size()) return nullptr;
    return tags_[static_cast<std::size_t>(tag) - 1];
}

const ArticleList* EarnMoneyViewController::articlesOfList(platform::TableView& table) const {
    // The rows always come from the feed cache, reached through the list's tag, its column and the
    // column's key. A break anywhere in that chain gives null and no rows.
    auto column = columnOfTag(table.tag());
    if (!column) return nullptr;
    auto key = ArticleFeedCache::columnKey(*column);
    return key ? ArticleFeedCache::articles(*key) : nullptr;
}

// Columns.

void EarnMoneyViewController::getArticleTypeList() {
    // Nothing is sent while the cached columns are fresh. This also means clickReloadBtn sends
    // nothing then.
    if (!ArticleFeedCache::columnsAreStale()) return;
    RequestParameters parameters;
    // Weak capture: a reply that arrives after the screen is gone does nothing.
    std::weak_ptr<EarnMoneyViewController> weak = self();
    NetworkUtil::httpRequest<ArticleTypeListModel>(
        "POST", Settings::current().contentAddress(kColumnsPath), &parameters,
        /*withShowLoding=*/false, /*withSSL=*/true, /*screemLock=*/false,
        [weak](std::shared_ptr<ArticleTypeListModel> reply) {
            auto screen = weak.lock();
            if (!screen) return;
            if (!reply || !isSuccessCode(reply->code)) {
                screen->showErrorLabelAndReloadBtn();
                return;
            }
            // The service answered: the network is fine, whatever the list holds.
            screen->hideErrorLabelAndReloadBtn();
            // A list without a column that can be asked for is not kept: the
            // cached columns stay, and without a date the next load asks
            // again rather than keeping an empty feed for a day.
            if (ArticleFeedCache::usableColumns(reply->data).empty()) return;
            // Order matters here. The cache must hold the new columns before refreshTopScrollView
            // copies them into tags_, and refreshTagView then reads tags_.
            ArticleFeedCache::storeColumns(reply->data);
            screen->refreshTopScrollView();
            screen->refreshTagView();
        },
        [weak](const NetworkFailure&) {
            if (auto screen = weak.lock()) screen->showErrorLabelAndReloadBtn();
        },
        ReplyRules::forAnyAccount());
}

void EarnMoneyViewController::showErrorLabelAndReloadBtn() {
    // Once columns have been stored with a date, the cached feed stays visible and no error is
    // overlaid.
    if (ArticleFeedCache::hasColumnDate()) return;
    errorLabel_->setHidden(false);
    reloadBtn_->setHidden(false);
    // Raised above the lists, which sit in front of them otherwise.
    view()->bringSubviewToFront(*errorLabel_);
    view()->bringSubviewToFront(*reloadBtn_);
}

void EarnMoneyViewController::hideErrorLabelAndReloadBtn() {
    errorLabel_->setHidden(true);
    reloadBtn_->setHidden(true);
    view()->sendSubviewToBack(*errorLabel_);
    view()->sendSubviewToBack(*reloadBtn_);
}

void EarnMoneyViewController::clickReloadBtn() { getArticleTypeList(); }

// Lists.

void EarnMoneyViewController::addView2Page(platform::ScrollView& scrollView, long count, platform::Rect) {
    const double W = platform::Screen::main().size().width;
    const double H = platform::Screen::main().size().height;
    const std::vector<std::shared_ptr<platform::View>> old = scrollView.subviews();
    for (const auto& subview : old) subview->removeFromSuperview();
    // List i sits at x = i × W (for example, 750 for i = 2 at W = 375). Its tag, i + 1, links it
    // to column i.
    for (long i = 0; i < count; ++i) {
        const int tag = static_cast<int>(i) + 1;
        auto list = std::make_shared<ArticleTableView>(platform::Rect(static_cast<double>(i) * W, 0, W, H - kListBottomSpace));
        list->setTag(tag);
        list->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self()));
        list->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
        list->setRowHeight(PostListTableViewCell::kRowHeight);
        list->setTableFooterView(std::make_shared<platform::View>());
        std::weak_ptr<EarnMoneyViewController> weak = self();
        // The refresh action holds the tag and finds the list again later, so it keeps working
        // after a rebuild.
        list->setRefreshAction([weak, tag] {
            if (auto screen = weak.lock()) screen->getArticleListWithTag(tag);
        });
        if (i == 0) {
            // Page "0" is marked here because its list starts refreshing at once, so
            // startFirstLoadOfPage(0) won't start it again. Only the key's presence is checked.
            alreadyRefreshTableViewTags_["0"] = "YES";
            list->beginRefreshing();
        }
        giveLoadMoreFooter(*list, tag);
        list->setSeparatorColor(platform::Color::rgb(220, 220, 220));
        list->setSeparatorInset({0, 0, 0, 0});
        scrollView.addSubview(list);
    }
    // For H = 667 the content is 465 high.
    scrollView.setContentSize({static_cast<double>(count) * W, H - kListBottomSpace - 49});
}

void EarnMoneyViewController::giveLoadMoreFooter(ArticleTableView& list, int tag) {
    std::weak_ptr<EarnMoneyViewController> weak = self();
    // Called again after replies to restore a footer that an earlier short page removed.
    list.setLoadMoreFooter(
        [weak, tag] {
            if (auto screen = weak.lock()) screen->getMoreArticleListWithTag(tag);
        },
        "加载更多", "正在加载");
}

void EarnMoneyViewController::startFirstLoadOfPage(long page) {
    const std::string key = std::to_string(page);
    // Each page is started once per screen. The key is recorded even when no list has that tag.
    if (alreadyRefreshTableViewTags_.contains(key)) return;
    if (auto list = listWithTag(static_cast<int>(page) + 1)) list->beginRefreshing();
    alreadyRefreshTableViewTags_[key] = "YES";
}

void EarnMoneyViewController::getArticleListWithTag(int tag) {
    auto column = columnOfTag(tag);
    std::optional<std::string> key = column ? ArticleFeedCache::columnKey(*column) : std::nullopt;
    if (!key) {
        // A list without a usable column key just stops refreshing, without sending a request.
        if (auto list = listWithTag(tag)) list->endRefreshing(false);
        return;
    }
    RequestParameters parameters{{"class_id", *key}, {"page", "1"}};
    std::weak_ptr<EarnMoneyViewController> weak = self();
    // The same for every account; a later pull's reply ends the header.
    ReplyRules rules = ReplyRules::forAnyAccount().withTicket(pageReplies_[*key].firstPageSent());
    NetworkUtil::httpRequest<ArticleListRespondModel>(
        "POST", Settings::current().contentAddress(kArticlesPath), &parameters,
        /*withShowLoding=*/false, /*withSSL=*/true, /*screemLock=*/false,
        [weak, tag, key = *key](std::shared_ptr<ArticleListRespondModel> reply) {
            auto screen = weak.lock();
            // Ended before the reply is checked, so a refusal also clears the pending pull.
            if (screen) screen->pageReplies_[key].firstPageEnded();
            auto list = screen ? screen->listWithTag(tag) : nullptr;
            // Only a page the service confirmed with "200" replaces the
            // stored list; any other code is a refusal, and the list stays.
            if (!reply || !isSuccessCode(reply->code)) {
                if (reply) showRefusedPage(*reply);
                if (list) list->endRefreshing(false);
                return;
            }
            // A confirmed reply without a list leaves the column an empty list.
            const ArticleList* page = pageOf(*reply);
            // Stored even when the list is gone, so the cache still gets the page.
            ArticleFeedCache::storeFirstPage(key, page);
            if (!list) return;
            list->endRefreshing(true);
            // A short page removes the footer; otherwise the footer is set again in case an
            // earlier reply removed it.
            if (ArticleFeedCache::mayHaveMore(page)) {
                screen->giveLoadMoreFooter(*list, tag);
            } else {
                list->removeFooter();
            }
            // Reloads from the cache, through articlesOfList.
            list->reloadData();
        },
        [weak, tag, key = *key](const NetworkFailure& failure) {
            // Shown even if the screen is gone, since the busy indicator is shared.
            showPageFailure(failure);
            auto screen = weak.lock();
            if (!screen) return;
            screen->pageReplies_[key].firstPageEnded();
            if (auto list = screen->listWithTag(tag)) list->endRefreshing(false);
        },
        std::move(rules));
}

void EarnMoneyViewController::getMoreArticleListWithTag(int tag) {
    auto list = listWithTag(tag);
    auto column = columnOfTag(tag);
    std::optional<std::string> key = column ? ArticleFeedCache::columnKey(*column) : std::nullopt;
    if (!key) {
        if (list) list->endLoading();
        return;
    }
    std::optional<std::size_t> next = ArticleFeedCache::nextPage(*key);
    if (!next) {
        // The last page came back short: the list is complete.
        if (list) list->noticeNoMoreData();
        return;
    }
    RequestParameters parameters{{"class_id", *key}, {"page", std::to_string(*next)}};
    std::weak_ptr<EarnMoneyViewController> weak = self();
    auto endLoading = [weak, tag] {
        auto screen = weak.lock();
        if (auto list = screen ? screen->listWithTag(tag) : nullptr) list->endLoading();
    };
    // If the rules drop the reply, the footer's loading still ends.
    ReplyRules rules = ReplyRules::forAnyAccount().withTicket(pageReplies_[*key].nextPageSent()).whenDropped(endLoading);
    // The count the cache must hold for this page to follow on: (next − 1) full pages. For
    // example, page 2 expects exactly one page stored.
    const std::size_t storedBefore = (*next - 1) * ArticleFeedCache::kPageSize;
    NetworkUtil::httpRequest<ArticleListRespondModel>(
        "POST", Settings::current().contentAddress(kArticlesPath), &parameters,
        /*withShowLoding=*/false, /*withSSL=*/true, /*screemLock=*/false,
        [weak, tag, key = *key, storedBefore, endLoading](std::shared_ptr<ArticleListRespondModel> reply) {
            auto screen = weak.lock();
            // Checked only while the screen lives. Otherwise only the count check guards the
            // append.
            const bool firstPageComing = screen && screen->pageReplies_[key].awaitingFirstPage();
            if (firstPageComing || ArticleFeedCache::articleCount(key) != storedBefore) {
                // The page no longer follows the stored list (a pull asked
                // for the first page again, or the list changed): not added.
                endLoading();
                return;
            }
            auto list = screen ? screen->listWithTag(tag) : nullptr;
            if (!reply || !isSuccessCode(reply->code)) {
                // Nothing to add; the footer is ready for another try.
                if (list) list->endLoading();
                return;
            }
            const ArticleList* page = pageOf(*reply);
            // Appended even when the list is gone, so the cache keeps the page.
            ArticleFeedCache::appendPage(key, page);
            if (!list) return;
            if (ArticleFeedCache::mayHaveMore(page)) {
                screen->giveLoadMoreFooter(*list, tag);
            } else {
                list->removeFooter();
            }
            // The footer is chosen before loading ends, so the list shows the right footer state.
            list->endLoading();
            list->reloadData();
        },
        [weak, tag](const NetworkFailure& failure) {
            showPageFailure(failure);
            auto screen = weak.lock();
            auto list = screen ? screen->listWithTag(tag) : nullptr;
            if (!list) return;
            if (!failure.transportError) {
                auto reply = failure.recordAs<ArticleListRespondModel>();
                const ArticleList* page = reply ? pageOf(*reply) : nullptr;
                // A refusal with no articles removes the footer, so no more tries can be made. A
                // transport error keeps it for another attempt.
                if (reply && !isSuccessCode(reply->code) && (!page || page->empty())) list->removeFooter();
            }
            list->endLoading();
        },
        std::move(rules));
}

// Rows.

long EarnMoneyViewController::numberOfRows(platform::TableView& table, long) {
    const ArticleList* articles = articlesOfList(table);
    return articles ? static_cast<long>(articles->size()) : 0;
}

std::shared_ptr<platform::TableViewCell> EarnMoneyViewController::cellForRow(platform::TableView& table,
                                                                             platform::IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<PostListTableViewCell>(table.dequeueReusableCell(PostListTableViewCell::kReuseIdentifier));
    // A new cell is made when none can be reused.
    if (!cell) cell = std::make_shared<PostListTableViewCell>(platform::TableViewCellStyle::Default, PostListTableViewCell::kReuseIdentifier);
    const ArticleList* articles = articlesOfList(table);
    std::shared_ptr<ArticleModel> article;
    // A row outside the cached list leaves the article null, and the cell is filled with null.
    if (articles && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < articles->size())
        article = (*articles)[static_cast<std::size_t>(indexPath.row)];
    cell->fixCellWithModel(article);
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::Blue);
    // Routes the cell's share button to clickShareBtnWithArticleModel.
    cell->setDelegate(std::static_pointer_cast<PostListTableViewCellDelegate>(self()));
    return cell;
}

std::optional<double> EarnMoneyViewController::heightForRow(platform::TableView&, platform::IndexPath) {
    // The same fixed height given to every list in addView2Page.
    return PostListTableViewCell::kRowHeight;
}

void EarnMoneyViewController::willDisplayCell(platform::TableView&, platform::TableViewCell& cell, platform::IndexPath) {
    // Zeroes both insets and margins, matching the zero separator inset set when the list was
    // created.
    cell.setSeparatorInset({0, 0, 0, 0});
    cell.setLayoutMargins({0, 0, 0, 0});
}

void EarnMoneyViewController::didSelectRow(platform::TableView& table, platform::IndexPath indexPath) {
    table.deselectRow(indexPath, true);
    const ArticleList* articles = articlesOfList(table);
    if (!articles || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= articles->size()) return;
    const auto& article = (*articles)[static_cast<std::size_t>(indexPath.row)];
    // An article or link that is missing opens a page built from an empty string.
    const std::string* link = article ? article->link.text() : nullptr;
    auto page = makeArticlePage(link ? *link : std::string());
    // The article page is pushed only when the screen is inside a navigation controller.
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void EarnMoneyViewController::clickShareBtnWithArticleModel(const std::shared_ptr<ArticleModel>& article) {
    if (!article) return;
    // Created once and reused. It gets only a weak reference to this screen.
    if (!shareFlow_) shareFlow_ = ShareToEarnFlow::create(weak_from_this());
    shareFlow_->start(article->id.textOr());
}

void EarnMoneyViewController::shareSuccessMethod() {
    // A confirmation that arrives before any share has started is ignored.
    if (shareFlow_) shareFlow_->shareSuccessMethod();
}

}  // namespace pelvar
