// The content service's income overview, withdrawal pre-check, withdrawal
// application and income ranking. Each answers only to an account that is
// logged in on the requesting device.

#include <variant>

#include "services/control.h"
#include "services/income_figures.h"
#include "services/invitations.h"
#include "services/ledger.h"
#include "services/router.h"
#include "services/sessions.h"
#include "services/users.h"
#include "services/write_transaction.h"

namespace services {
namespace {

// Default and largest number of ranking entries. A limit outside 1 to kLargestRankingLimit is
// refused, not clamped.
constexpr std::int64_t kDefaultRankingLimit = 30;
constexpr std::int64_t kLargestRankingLimit = 100;

// The account of a request logged in on its device, or the refusal.
std::variant<UserRecord, Reply> loggedInUser(const ApiRequest& request, ServiceContext& ctx) {
    // A session whose account row is gone gets the same not-logged-in refusal as having no session
    // at all.
    auto uid = signedInAccount(request, ctx);
    if (!uid) return failure(code::kNotLoggedIn, "请先登录");
    auto user = findUserById(ctx.db, *uid);
    if (!user) return failure(code::kNotLoggedIn, "请先登录");
    return *user;
}

// A refused application: code 200 with the status "fail" and the reason.
Reply refusal(const std::string& message) {
    // The top-level code stays the success code, so only status and msg tell a refused application
    // from a submitted one.
    return jsonReply({{"code", code::kSuccess}, {"err_code", 0}, {"status", "fail"}, {"msg", message}});
}

Reply overview(const ApiRequest& request, ServiceContext& ctx) {
    auto who = loggedInUser(request, ctx);
    if (auto* reply = std::get_if<Reply>(&who)) return *reply;
    const auto& user = std::get<UserRecord>(who);
    // Yesterday is taken as the moment one day earlier. earningsOfDay widens each moment to its
    // whole operator day, so both figures cover full calendar days.
    const std::int64_t now = ctx.clock.nowSeconds();
    const DayEarnings today = earningsOfDay(ctx.db, user.id, now);
    const DayEarnings yesterday = earningsOfDay(ctx.db, user.id, now - 86400);
    return success({{"balance", formatYuan(balanceCents(ctx.db, user.id))},
                    {"today_harvest", formatYuan(today.harvestCents)},
                    {"yesterday_harvest", formatYuan(yesterday.harvestCents)},
                    {"today_dividend", formatYuan(today.dividendCents)},
                    {"yesterday_dividend", formatYuan(yesterday.dividendCents)}});
}

Reply precheck(const ApiRequest& request, ServiceContext& ctx) {
    auto who = loggedInUser(request, ctx);
    if (auto* reply = std::get_if<Reply>(&who)) return *reply;
    const auto& user = std::get<UserRecord>(who);
    const auto alipay = alipayAccountOf(ctx.db, user.id);
    nlohmann::json amounts = nlohmann::json::array();
    // The offered amounts go out as yuan text in the order of kWithdrawalAmounts. apply accepts
    // nothing else.
    for (const char* amount : kWithdrawalAmounts) amounts.push_back(amount);
    // With no stored Alipay account both pay fields are empty strings. WeChat counts as bound
    // whenever the account has a non-empty unionid.
    return success({{"balance", formatYuan(balanceCents(ctx.db, user.id))},
                    {"pay_name", alipay ? alipay->name : ""},
                    {"pay_account", alipay ? alipay->account : ""},
                    {"is_bind_wechat", user.unionid.empty() ? "0" : "1"},
                    {"is_bind_alipay", alipay ? "1" : "0"},
                    {"apply_money_type", amounts}});
}

// Each offered text goes through parseYuan, the same parser as the request's money, so both sides
// of the comparison are in one unit.
bool isOfferedAmount(std::int64_t cents) {
    for (const char* amount : kWithdrawalAmounts) {
        if (parseYuan(amount) == cents) return true;
    }
    return false;
}

Reply apply(const ApiRequest& request, ServiceContext& ctx) {
    auto who = loggedInUser(request, ctx);
    if (auto* reply = std::get_if<Reply>(&who)) return *reply;
    const auto& user = std::get<UserRecord>(who);
    const auto cents = parseYuan(request.param("money"));
    // A missing or unparsable amount, zero, a negative amount and any amount not offered all get
    // the same refusal.
    if (!cents || *cents <= 0 || !isOfferedAmount(*cents)) return refusal("提现金额不在可选范围内");
    const std::string& payType = request.param("pay_type");
    std::string note;
    std::int64_t fee = 0;
    if (payType == "wechat") {
        if (user.unionid.empty()) return refusal("请先绑定微信");
        note = "提现到微信";
    } else if (payType == "alipay") {
        // The Alipay account and name come from this request, not from the stored account. Only
        // the account goes into the ledger note.
        const std::string& account = request.param("pay_account");
        const std::string& name = request.param("pay_name");
        if (account.empty() || name.empty()) return refusal("请填写支付宝账号和姓名");
        note = "提现到支付宝 " + account;
        fee = kAlipayFeeCents;
    } else {
        return refusal("提现方式不正确");
    }
    const std::int64_t balance = balanceCents(ctx.db, user.id);
    // The fee counts against the balance too. With 1050 cents, a 1000-cent Alipay withdrawal needs
    // 1100 and is refused, while the same amount to WeChat passes.
    if (*cents + fee > balance) return refusal(fee > 0 ? "余额不足（支付宝提现另收手续费1元）" : "余额不足");
    const std::int64_t now = ctx.clock.nowSeconds();
    // Both entries are written in the request's transaction: both stay or neither does.
    if (!addLedgerEntry(ctx.db, user.id, -*cents, ledger_kind::kWithdrawal, note, now) ||
        (fee > 0 && !addLedgerEntry(ctx.db, user.id, -fee, ledger_kind::kWithdrawal, "支付宝提现手续费", now))) {
        // If either write fails the reply is notCommitted and no success is reported.
        return notCommitted();
    }
    // The balance is read again after the writes, so it already has the amount and any fee taken
    // off.
    return jsonReply({{"code", code::kSuccess},
                      {"err_code", 0},
                      {"status", "success"},
                      {"msg", "提现申请已提交"},
                      {"data", {{"balance", formatYuan(balanceCents(ctx.db, user.id))}}}});
}

// The ranking asks without an account: any account logged in on the device will do.
Reply ranking(const ApiRequest& request, ServiceContext& ctx) {
    // With a uid the caller must be that logged-in account. Without one, any live session on the
    // uuid's device is enough.
    if (request.has("uid")) {
        auto who = loggedInUser(request, ctx);
        if (auto* reply = std::get_if<Reply>(&who)) return *reply;
    } else if (!deviceHasLiveSession(ctx.db, request.param("uuid"))) {
        return failure(code::kNotLoggedIn, "请先登录");
    }
    std::int64_t limit = kDefaultRankingLimit;
    if (request.has("limit")) {
        auto parsed = parseId(request.param("limit"));
        // A limit outside 1 to 100 is refused rather than clamped.
        if (!parsed || *parsed < 1 || *parsed > kLargestRankingLimit) return failure(code::kRefused, "参数错误");
        limit = *parsed;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& entry : incomeRanking(ctx.db, limit)) {
        // The id and invitation count are sent as decimal strings and the money as yuan text.
        list.push_back({{"uid", std::to_string(entry.uid)},
                        {"phone", entry.phone},
                        {"money", formatYuan(entry.moneyCents)},
                        {"inviter_num", std::to_string(entry.inviterCount)}});
    }
    return success(list);
}

}  // namespace

// All four are content-service endpoints.
void addIncomeEndpoints(Router& router) {
    router.api(ServiceKind::Content, "/api/income/index", overview);
    router.api(ServiceKind::Content, "/api/income/apply_before", precheck);
    router.api(ServiceKind::Content, "/api/income/apply", apply);
    router.api(ServiceKind::Content, "/api/income/ranking", ranking);
}

}  // namespace services
