/*
 * Reads columns and articles from the database and shapes them into reply JSON and page addresses.
 * kArticleColumns fixes the order of the selected columns, and readArticle reads them by position,
 * so the two must change together. articlePage and findArticle both build on that shared select.
 * Every address starts at the context's content base.
 */
#include "services/articles.h"
#include <nlohmann/json.hpp>

#include "services/control.h"

namespace services {
namespace {

// Ends in a space so a WHERE clause can be appended directly.
constexpr const char* kArticleColumns =
    "SELECT id, column_id, title, intro, tag, body, image_seed, read_num, share_num, price_share_cents, "
    "price_read_cents, addtime FROM articles ";

// Positions 0 to 11 follow kArticleColumns in order and fill ArticleRecord's fields in declaration
// order.
ArticleRecord readArticle(const Statement& s) {
    return {s.integer(0), s.integer(1), s.text(2),    s.text(3),     s.text(4),     s.text(5),
            s.integer(6), s.integer(7), s.integer(8), s.integer(9), s.integer(10), s.integer(11)};
}

}  // namespace

nlohmann::json columnList(Database& db) {
    auto statement = db.prepare("SELECT id, name FROM columns ORDER BY position, id");
    nlohmann::json out = nlohmann::json::array();
    while (statement.step()) out.push_back({{"id", std::to_string(statement.integer(0))}, {"name", statement.text(1)}});
    return out;
}

bool columnExists(Database& db, std::int64_t columnId) {
    // True exactly when a row with that id is found.
    return db.queryInteger("SELECT id FROM columns WHERE id = ?", {columnId}).has_value();
}

std::int64_t articleCount(Database& db, std::int64_t columnId) {
    // A missing result counts as zero articles.
    return db.queryInteger("SELECT COUNT(*) FROM articles WHERE column_id = ?", {columnId}).value_or(0);
}

std::vector<ArticleRecord> articlePage(Database& db, std::int64_t columnId, std::int64_t page) {
    auto statement = db.prepare(std::string(kArticleColumns) +
                                "WHERE column_id = ? ORDER BY addtime DESC, id DESC LIMIT ? OFFSET ?");
    // Example: page 3 binds LIMIT 30 OFFSET 60. Ordering by id after addtime keeps articles with
    // equal times in a fixed order, so pages do not overlap.
    statement.bind({columnId, std::int64_t{kArticlePageSize}, (page - 1) * kArticlePageSize});
    std::vector<ArticleRecord> out;
    while (statement.step()) out.push_back(readArticle(statement));
    return out;
}

std::optional<ArticleRecord> findArticle(Database& db, std::int64_t articleId) {
    auto statement = db.prepare(std::string(kArticleColumns) + "WHERE id = ?");
    // No matching row gives nullopt.
    if (!statement.bind({articleId}).step()) return std::nullopt;
    return readArticle(statement);
}

std::string articlePageAddress(const ServiceContext& ctx, std::int64_t articleId) {
    return ctx.contentBase + "/article/" + std::to_string(articleId) + ".html";
}

std::string thumbnailAddress(const ServiceContext& ctx, std::int64_t seed) {
    return ctx.contentBase + "/images/thumb/" + std::to_string(seed) + ".jpg";
}

std::string readPageAddress(const ServiceContext& ctx, std::int64_t articleId, std::optional<std::int64_t> sharerId) {
    std::string address = ctx.contentBase + "/read/" + std::to_string(articleId);
    // Without a sharer there is no "from" parameter at all.
    if (sharerId) address += "?from=" + std::to_string(*sharerId);
    return address;
}

nlohmann::json articleJson(const ServiceContext& ctx, const ArticleRecord& article) {
    // Every number is sent as text. For column 7, class_path is "0,7".
    return {
        {"id", std::to_string(article.id)},
        {"title", article.title},
        {"intro", article.intro},
        {"class_id", std::to_string(article.columnId)},
        {"class_path", "0," + std::to_string(article.columnId)},
        {"img_url", thumbnailAddress(ctx, article.imageSeed)},
        {"tag", article.tag},
        {"read_num", std::to_string(article.readNum)},
        {"share_num", std::to_string(article.shareNum)},
        {"price_share", formatYuan(article.priceShareCents)},
        {"price_read", formatYuan(article.priceReadCents)},
        {"addtime", std::to_string(article.addtime)},
        {"link", articlePageAddress(ctx, article.id)},
    };
}

}  // namespace services
