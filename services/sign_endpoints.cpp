// The account service's daily sign-in: the state of this and the previous
// month, and the sign-in itself, for an account logged in on the device.

#include "services/control.h"
#include "services/router.h"
#include "services/sessions.h"
#include "services/sign_ins.h"
#include "services/users.h"

namespace services {
namespace {

// Answered when a second sign-in on the same operator day is refused.
constexpr const char* kAlreadySignedText = "今天已经签到过了，明天再来吧";

// The day-of-month numbers as a JSON array; an empty month gives [].
nlohmann::json dayList(const std::vector<int>& days) {
    nlohmann::json list = nlohmann::json::array();
    for (int day : days) list.push_back(day);
    return list;
}

Reply signLog(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = signedInAccount(request, ctx);
    if (!uid) return failure(code::kNotLoggedIn, "请先登录");
    const SignState state = signState(ctx.db, *uid, ctx.clock.nowSeconds());
    // is_sign is sent as 1 or 0, and pre and now as arrays of day-of-month numbers.
    return success({{"is_sign", state.signedToday ? 1 : 0},
                    {"sign_num", state.streak},
                    {"dateline", state.dateline},
                    {"pre", dayList(state.previousMonth)},
                    {"now", dayList(state.thisMonth)}});
}

Reply sign(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = signedInAccount(request, ctx);
    if (!uid) return failure(code::kNotLoggedIn, "请先登录");
    const auto outcome = signIn(ctx.db, *uid, ctx.clock.nowSeconds());
    if (const auto* refusal = std::get_if<SignRefusal>(&outcome)) {
        // Only AlreadySignedToday gets this refusal text; a store failure answers unavailable.
        if (*refusal == SignRefusal::AlreadySignedToday) return failure(code::kRefused, kAlreadySignedText);
        return failure(code::kUnavailable, "签到失败，请稍后再试");
    }
    // money is the whole stored reward, the daily packet plus any milestone bonus, formatted from
    // cents.
    return success({{"money", formatYuan(std::get<SignResult>(outcome).rewardCents)}}, "签到成功");
}

}  // namespace

void addSignEndpoints(Router& router) {
    // Both are on the account service, not the content one.
    router.api(ServiceKind::Account, "/api/sign/log", signLog);
    router.api(ServiceKind::Account, "/api/sign", sign);
}

}  // namespace services
