/*
 * Finds who is viewing a page from the login cookie. A missing or empty cookie gives None. A token
 * without a live session, or whose account is gone, gives Unknown. Otherwise the result is Known
 * with the account.
 */
#include "services/page_login.h"

#include "platform/base/text.h"
#include "services/sessions.h"

namespace services {

PageViewer pageViewer(const ApiRequest& request, ServiceContext& ctx) {
    const std::string* cookie = request.cookie(kLoginCookie);
    // The cookie value is percent-decoded before the session lookup; a cookie that decodes to
    // empty counts as missing.
    const std::string token = cookie ? platform::percentDecode(*cookie) : "";
    if (token.empty()) return {};
    auto userId = userForSession(ctx.db, token, ctx.clock.nowSeconds());
    auto user = userId ? findUserById(ctx.db, *userId) : std::nullopt;
    if (!user) return {PageLogin::Unknown, std::nullopt};
    return {PageLogin::Known, user};
}

}  // namespace services
