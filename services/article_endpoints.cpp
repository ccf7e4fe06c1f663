// The content service's column list and paged article lists.

#include "services/articles.h"
#include "services/router.h"
#include "services/users.h"

namespace services {
namespace {

// The request is ignored; every caller gets the same column list.
Reply columns(const ApiRequest&, ServiceContext& ctx) { return success(columnList(ctx.db)); }

Reply articles(const ApiRequest& request, ServiceContext& ctx) {
    auto columnId = parseId(request.param("class_id"));
    if (!columnId) return failure(code::kRefused, "参数错误");
    // No "page" is the first page.
    std::int64_t page = 1;
    if (request.has("page")) {
        auto parsed = parseId(request.param("page"));
        // A page that does not parse or is below 1 is refused rather than clamped.
        if (!parsed || *parsed < 1) return failure(code::kRefused, "参数错误");
        page = *parsed;
    }
    // The same page for every caller: kept until the next write.
    const auto version = ctx.db.commitCount();
    // Example: column 4, page 2 gives the key "article 4 2".
    const std::string key = "article " + std::to_string(*columnId) + " " + std::to_string(page);
    if (auto kept = ctx.keptReplies.find(key, version)) return std::move(*kept);
    // Checked only after a kept reply is missed. A not-found reply returns before keep and is
    // never kept.
    if (!columnExists(ctx.db, *columnId)) return failure(code::kNotFound, "栏目不存在");
    nlohmann::json list = nlohmann::json::array();
    for (const auto& article : articlePage(ctx.db, *columnId, page)) list.push_back(articleJson(ctx, article));
    nlohmann::json data = nlohmann::json::object();
    // The column's total, not the page's length, sent as text.
    data["count"] = std::to_string(articleCount(ctx.db, *columnId));
    data["list"] = std::move(list);
    Reply reply = success(std::move(data));
    ctx.keptReplies.keep(key, version, reply);
    return reply;
}

}  // namespace

void addArticleEndpoints(Router& router) {
    router.apiReadingOnly(ServiceKind::Content, "/api/article/column", columns);
    router.apiReadingOnly(ServiceKind::Content, "/api/article", articles);
}

}  // namespace services
