#pragma once
// Columns and articles of the feed, paged by 30, and the addresses of an
// article's page and thumbnail.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "services/service_context.h"

namespace services {

inline constexpr int kArticlePageSize = 30;

struct ArticleRecord {
    std::int64_t id = 0;
    std::int64_t columnId = 0;
    std::string title;
    std::string intro;
    std::string tag;
    std::string body;
    std::int64_t imageSeed = 0;
    std::int64_t readNum = 0;
    std::int64_t shareNum = 0;
    std::int64_t priceShareCents = 0;
    std::int64_t priceReadCents = 0;
    std::int64_t addtime = 0;
};

// The columns in display order as reply elements {"id", "name"}.
nlohmann::json columnList(Database& db);
bool columnExists(Database& db, std::int64_t columnId);
std::int64_t articleCount(Database& db, std::int64_t columnId);

// Page `page` (from 1) of a column, newest first.
std::vector<ArticleRecord> articlePage(Database& db, std::int64_t columnId, std::int64_t page);
std::optional<ArticleRecord> findArticle(Database& db, std::int64_t articleId);

std::string articlePageAddress(const ServiceContext& ctx, std::int64_t articleId);
std::string thumbnailAddress(const ServiceContext& ctx, std::int64_t seed);
// The page a shared article points friends to; reads there pay the sharer.
std::string readPageAddress(const ServiceContext& ctx, std::int64_t articleId, std::optional<std::int64_t> sharerId);

// One element of the article reply's "list", every value as text.
nlohmann::json articleJson(const ServiceContext& ctx, const ArticleRecord& article);

}  // namespace services
