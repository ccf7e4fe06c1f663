// The income pages: the income details and the withdrawal records of the
// account whose web login value the "vorn_baseinfo" cookie carries.

#include <ctime>
#include <variant>

#include "services/api_request.h"
#include "services/control.h"
#include "services/html.h"
#include "services/ledger.h"
#include "services/router.h"
#include "services/page_login.h"
#include "services/users.h"

namespace services {
namespace {

// "2026-12-12 18:30" in the operator's time zone (UTC+8).
std::string operatorTimeText(std::int64_t seconds) {
    // Shifting by eight hours and reading the result as UTC gives the operator's wall clock
    // whatever the machine's own zone. The 16-character text fits the 32-byte buffer.
    const std::time_t shifted = static_cast<std::time_t>(seconds + 8 * 3600);
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

const char* kindText(const std::string& kind) {
    if (kind == ledger_kind::kShare) return "分享奖励";
    if (kind == ledger_kind::kRead) return "阅读收益";
    if (kind == ledger_kind::kSign) return "签到红包";
    if (kind == ledger_kind::kInvite) return "好友分成";
    if (kind == ledger_kind::kWithdrawal) return "提现";
    // Any kind without a label shows as the generic label instead of its raw name.
    return "其他";
}

// The logged-in account of the page request, or the page that says why there is none.
std::variant<UserRecord, Reply> pageUser(const ApiRequest& request, ServiceContext& ctx, const char* title) {
    auto viewer = pageViewer(request, ctx);
    // Both refusals are full pages under the same title, told apart by the paragraph id.
    switch (viewer.login) {
        case PageLogin::None:
            return htmlReply(html::page(title, "<p id=\"not-logged-in\">您还没有登录，请登录后查看。</p>"));
        case PageLogin::Unknown:
            return htmlReply(html::page(title, "<p id=\"login-unknown\">登录信息已失效，请重新登录后查看。</p>"));
        case PageLogin::Known:
            break;
    }
    return *viewer.user;
}

Reply entriesPage(const ApiRequest& request, ServiceContext& ctx, const char* title, bool withdrawals) {
    auto who = pageUser(request, ctx, title);
    if (auto* reply = std::get_if<Reply>(&who)) return *reply;
    const auto& user = std::get<UserRecord>(who);
    // Nickname, phone and note come from stored text and are escaped. The time, the kind label and
    // the amounts are made here and inserted as they are.
    std::string body = "<p id=\"account\">" + html::escape(user.nickname) + "（" + html::escape(user.phone) +
                       "）</p>\n<p id=\"balance\">余额：" + formatYuan(balanceCents(ctx.db, user.id)) + " 元</p>\n";
    // The withdrawals flag chooses which of the account's ledger entries are listed. Both pages
    // share this layout.
    const auto entries = ledgerEntries(ctx.db, user.id, withdrawals);
    // An empty list gets a placeholder paragraph instead of a table with only a header.
    if (entries.empty()) {
        body += withdrawals ? "<p class=\"empty\">暂无提现记录</p>" : "<p class=\"empty\">暂无收入记录</p>";
    } else {
        body += "<table>\n<tr><th>时间</th><th>类型</th><th>金额</th><th>说明</th></tr>\n";
        for (const auto& entry : entries) {
            body += "<tr><td>" + operatorTimeText(entry.createdAt) + "</td><td>" + kindText(entry.kind) +
                    "</td><td>" + formatYuan(entry.amountCents) + "</td><td>" + html::escape(entry.note) +
                    "</td></tr>\n";
        }
        body += "</table>";
    }
    return htmlReply(html::page(title, body));
}

// The two pages differ only in title and in the withdrawals flag.
Reply cashDetail(const ApiRequest& request, ServiceContext& ctx) { return entriesPage(request, ctx, "收入明细", false); }

Reply applyRecords(const ApiRequest& request, ServiceContext& ctx) {
    return entriesPage(request, ctx, "提现记录", true);
}

}  // namespace

// The withdrawal records page is served at the path spelled apply_recode.
void addIncomePages(Router& router) {
    router.page(ServiceKind::Content, "/income/cash_detail", cashDetail);
    router.page(ServiceKind::Content, "/income/apply_recode", applyRecords);
}

}  // namespace services
