// The content service's share information and share call-back.

#include <variant>

#include "services/articles.h"
#include "services/control.h"
#include "services/router.h"
#include "services/sessions.h"
#include "services/share_ledger.h"
#include "services/users.h"

namespace services {
namespace {

// A request that passed both checks: the signed-in account and the article that was found.
struct ShareRequest {
    std::int64_t userId;
    ArticleRecord article;
};

// The logged-in account and the article of a share request, or the refusal.
std::variant<ShareRequest, Reply> shareRequest(const ApiRequest& request, ServiceContext& ctx) {
    // Shares count only for an account logged in on this device.
    auto uid = signedInAccount(request, ctx);
    // Login is checked first, so a logged-out request never reports a missing article.
    if (!uid) return failure(code::kNotLoggedIn, "请先登录");
    auto articleId = parseId(request.param("id"));
    // A malformed id skips the lookup and gets the same answer as an unknown article.
    auto article = articleId ? findArticle(ctx.db, *articleId) : std::nullopt;
    if (!article) return failure(code::kNotFound, "文章不存在");
    return ShareRequest{*uid, *article};
}

Reply shareInfo(const ApiRequest& request, ServiceContext& ctx) {
    auto checked = shareRequest(request, ctx);
    // The refusal from shareRequest is passed back unchanged.
    if (auto* refusal = std::get_if<Reply>(&checked)) return *refusal;
    const auto& [userId, article] = std::get<ShareRequest>(checked);
    // The body is written out in full: besides code and msg it carries err_code 0, status "1", and
    // the article id as a string.
    nlohmann::json body = {
        {"code", code::kSuccess},
        {"err_code", 0},
        {"status", "1"},
        {"msg", ""},
        {"data",
         {{"title", article.title},
          {"detail", article.intro},
          {"link", readPageAddress(ctx, article.id, userId)},
          {"img", thumbnailAddress(ctx, article.imageSeed)},
          {"id", std::to_string(article.id)}}},
    };
    return jsonReply(body);
}

Reply shareCallback(const ApiRequest& request, ServiceContext& ctx) {
    auto checked = shareRequest(request, ctx);
    if (auto* refusal = std::get_if<Reply>(&checked)) return *refusal;
    const auto& [userId, article] = std::get<ShareRequest>(checked);
    const std::int64_t reward = recordShare(ctx, userId, article);
    // A reward of 0, from a repeat share or a failed write, gives the plain success text; the
    // amount in cents goes through formatYuan.
    return success({{"ret", formatYuan(reward)}}, reward > 0 ? "分享成功，获得奖励" : "分享成功");
}

}  // namespace

void addShareEndpoints(Router& router) {
    // Both endpoints are on the content service.
    router.api(ServiceKind::Content, "/api/article/share_info", shareInfo);
    router.api(ServiceKind::Content, "/api/article/share_callback", shareCallback);
}

}  // namespace services
