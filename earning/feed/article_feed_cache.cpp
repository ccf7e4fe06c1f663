/*
 * Reads and writes the feed's columns and each column's article list in two models held by the
 * global state. typeListModel and listViewModel create each model the first time it is needed.
 * Every column read and store passes through usableColumns, so columns without a key never come
 * back out. Each store first changes the model and then persists it, and nextPage works out the
 * next page from the stored count alone.
 */
#include "earning/feed/article_feed_cache.h"

#include "core/global_info.h"
#include "core/qh_common_util.h"
#include "platform/runloop/run_loop.h"

namespace pelvar {
namespace {

// The model is created empty and registered on first use, so later callers, including the persist
// calls, share that one instance.
std::shared_ptr<EarnMoneyArticleTypeListModel> typeListModel() {
    auto& global = GlobalInfo::getInstance();
    if (!global.earnMoneyArticleTypeListModel())
        global.setEarnMoneyArticleTypeListModel(std::make_shared<EarnMoneyArticleTypeListModel>());
    return global.earnMoneyArticleTypeListModel();
}

std::shared_ptr<EarnMoneyArticleListViewModel> listViewModel() {
    auto& global = GlobalInfo::getInstance();
    if (!global.earnMoneyArticleListViewModel())
        global.setEarnMoneyArticleListViewModel(std::make_shared<EarnMoneyArticleListViewModel>());
    return global.earnMoneyArticleListViewModel();
}

}  // namespace

std::optional<std::string> ArticleFeedCache::columnKey(const ArticleTypeModel& column) {
    const std::string* id = column.id.text();
    if (!id || id->empty()) return std::nullopt;
    return *id;
}

ArticleTypeList ArticleFeedCache::usableColumns(const ArticleTypeList& columns) {
    ArticleTypeList usable;
    for (const auto& column : columns) {
        if (column && columnKey(*column)) usable.push_back(column);
    }
    return usable;
}

ArticleTypeList ArticleFeedCache::columns() { return usableColumns(typeListModel()->articleTypeList); }

namespace {

std::optional<platform::Date> cachedColumnDate() {
    const std::string* text = typeListModel()->lastUpDateTimeString.text();
    if (!text) return std::nullopt;
    return QHCommonUtil::getDateWithDateString(*text);
}

}  // namespace

bool ArticleFeedCache::hasColumnDate() { return cachedColumnDate().has_value(); }

bool ArticleFeedCache::columnsAreStale() {
    std::optional<platform::Date> last = cachedColumnDate();
    if (!last) return true;
    // This is the number of seconds since the stored date. A date stored an hour ago gives 3600,
    // which is still fresh, while 86400 or more is stale.
    double age = platform::RunLoop::main().now() - last->secondsSince1970;
    // A date ahead of the clock would otherwise keep the columns forever.
    return age < 0 || age >= kColumnLifetime;
}

void ArticleFeedCache::storeColumns(const ArticleTypeList& columns) {
    auto model = typeListModel();
    model->articleTypeList = usableColumns(columns);
    // The date is stamped only here, so the lifetime counts from the last store of a column reply.
    model->lastUpDateTimeString = QHCommonUtil::getCurrentDateString();
    GlobalInfo::getInstance().persistModel(model);
}

const ArticleList* ArticleFeedCache::articles(const std::string& columnKey) {
    return listViewModel()->articlesOfColumn(columnKey);
}

std::size_t ArticleFeedCache::articleCount(const std::string& columnKey) {
    const ArticleList* stored = articles(columnKey);
    return stored ? stored->size() : 0;
}

void ArticleFeedCache::storeFirstPage(const std::string& columnKey, const ArticleList* page) {
    auto model = listViewModel();
    // A missing page stores an empty list, which nextPage then reads as a count of 0, giving page
    // 1.
    model->replaceArticles(columnKey, page ? *page : ArticleList());
    GlobalInfo::getInstance().persistModel(model);
}

void ArticleFeedCache::appendPage(const std::string& columnKey, const ArticleList* page) {
    auto model = listViewModel();
    model->appendArticles(columnKey, page ? *page : ArticleList());
    GlobalInfo::getInstance().persistModel(model);
}

std::optional<std::size_t> ArticleFeedCache::nextPage(const std::string& columnKey) {
    std::size_t count = articleCount(columnKey);
    // For example, 60 stored articles give page 3, and 0 gives page 1. A count of 45 gives none,
    // because a page shorter than 30 ends the list.
    if (count % kPageSize != 0) return std::nullopt;
    return count / kPageSize + 1;
}

}  // namespace pelvar
