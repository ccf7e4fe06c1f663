// The content service's new-message endpoint.

#include "services/message_store.h"
#include "services/router.h"
#include "services/sessions.h"
#include "services/users.h"

namespace services {
namespace {

Reply newMessages(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = parseId(request.param("uid"));
    if (!uid) return failure(code::kRefused, "参数错误");
    // Messages go only to a device where the account is logged in.
    if (!hasLiveSession(ctx.db, *uid, request.param("uuid"), ctx.clock.nowSeconds())) {
        return failure(code::kNotLoggedIn, "请重新登录");
    }
    nlohmann::json body = {
        {"code", code::kSuccess},
        {"err_code", 0},
        {"status", "1"},
        {"msg", ""},
        {"data", deliverMessages(ctx.db, *uid, ctx.clock.nowSeconds())},
    };
    return jsonReply(body);
}

}  // namespace

void addMessageEndpoints(Router& router) { router.api(ServiceKind::Content, "/api/msg/newmsg", newMessages); }

}  // namespace services
