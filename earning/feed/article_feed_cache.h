#pragma once
// The feed's reading and writing of its two cached records in the global
// state: the columns with the time of their last successful request, and
// the article list of each column. Every change is saved at once; a change
// is made in memory whole before it is saved, so an archive never holds
// half of one. The article lists are encoded and written on the background
// queue, in order, from a snapshot taken at the change: a refresh or an
// appended page costs the main thread the same however many articles are
// cached, and an appended page is added in place, not by copying the list.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/article_model.h"
#include "core/models/article_type_model.h"
#include "core/models/earn_money_article_list_view_model.h"

namespace pelvar {

using ArticleTypeList = std::vector<std::shared_ptr<ArticleTypeModel>>;

class ArticleFeedCache {
public:
    ArticleFeedCache() = delete;

    // The service's page size; the application only infers from it.
    static constexpr std::size_t kPageSize = 30;
    // Columns are asked for again once their last request is this old.
    static constexpr double kColumnLifetime = 86400;

    // The key of a column's list: its `id` as text. None for a column whose
    // `id` is missing, empty or no text (such a column cannot be asked for).
    static std::optional<std::string> columnKey(const ArticleTypeModel& column);
    // The columns that can be shown: those with a key, in order.
    static ArticleTypeList usableColumns(const ArticleTypeList& columns);

    // The cached columns (usable ones only).
    static ArticleTypeList columns();
    // True when the cached date text reads as a date.
    static bool hasColumnDate();
    // True when the columns should be asked for now: no readable date, a
    // date a day or more back, or a date in the future (a clock set back).
    static bool columnsAreStale();
    // A successful column reply: the usable columns replace the cached
    // ones, the date becomes now; saved.
    static void storeColumns(const ArticleTypeList& columns);

    // The stored list of a column; none when nothing is stored.
    static const ArticleList* articles(const std::string& columnKey);
    static std::size_t articleCount(const std::string& columnKey);
    // A first page replaces the column's list (no list: an empty one); saved.
    static void storeFirstPage(const std::string& columnKey, const ArticleList* page);
    // A next page is appended to the column's list; saved.
    static void appendPage(const std::string& columnKey, const ArticleList* page);
    // The page to ask for next: stored count / 30 + 1; none when the
    // stored count is no multiple of 30 (the list is complete).
    static std::optional<std::size_t> nextPage(const std::string& columnKey);
    // A page of 30 or more articles may be followed by another.
    static bool mayHaveMore(const ArticleList* page) { return page && page->size() >= kPageSize; }
};

}  // namespace pelvar
