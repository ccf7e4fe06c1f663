// The account service's invitation figures, invited-friends pages and share
// content, the content service's wake message to invited friends, and the
// QR pictures of the invitations.

#include <optional>

#include "services/control.h"
#include "services/invitations.h"
#include "services/message_store.h"
#include "services/qr_picture.h"
#include "services/router.h"
#include "services/sessions.h"
#include "services/users.h"

namespace services {
namespace {

// Ten friends a page, unless pagesize asks for 1 to kInvitePageSizeLimit.
constexpr std::int64_t kDefaultPageSize = 10;
constexpr std::size_t kWakeMessageLimit = 100;  // characters

std::string qrCodeAddress(const ServiceContext& ctx, std::int64_t seed) {
    // The seed is an account id on the invitation pages and 0 in the generic share. qrCode maps it
    // back to an invitation address.
    return ctx.contentBase + "/images/qrcode/" + std::to_string(seed) + ".png";
}

// Where an invited friend registers; with an account's code, under it.
std::string invitationAddress(const ServiceContext& ctx, const std::string& inviteCode) {
    // An empty code leaves the address ending in "code=" with no value.
    return ctx.accountBase + "/invite/register?code=" + inviteCode;
}

nlohmann::json envelope(nlohmann::json data, const std::string& message = "") {
    // Success replies here carry status as the string "1", with an empty message unless one is
    // given.
    return {{"code", code::kSuccess}, {"err_code", 0}, {"status", "1"}, {"msg", message}, {"data", std::move(data)}};
}

Reply inviteInfo(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = signedInAccount(request, ctx);
    // No session and a session whose account is gone are told apart: the latter gets the not-found
    // code.
    if (!uid) return failure(code::kNotLoggedIn, "请先登录");
    auto user = findUserById(ctx.db, *uid);
    if (!user) return failure(code::kNotFound, "用户不存在");
    return jsonReply(envelope({
        {"invite_num", std::to_string(invitedFriendCount(ctx.db, *uid))},
        {"total_dividend", formatYuan(totalDividendCents(ctx.db, *uid))},
        {"code", user->inviteCode},
        {"qrcode", qrCodeAddress(ctx, *uid)},
    }));
}

Reply myInvite(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = signedInAccount(request, ctx);
    if (!uid) return failure(code::kNotLoggedIn, "请先登录");
    const std::string& type = request.param("type");
    // Only these two types are accepted. Anything else, including a missing type, is refused.
    if (type != "reg" && type != "dividend") return failure(code::kRefused, "参数错误");
    std::int64_t page = 1;
    if (request.has("page")) {
        auto parsed = parseId(request.param("page"));
        if (!parsed || *parsed < 1) return failure(code::kRefused, "参数错误");
        page = *parsed;
    }
    std::int64_t pageSize = kDefaultPageSize;
    if (request.has("pagesize")) {
        auto parsed = parseId(request.param("pagesize"));
        if (!parsed || *parsed < 1 || *parsed > kInvitePageSizeLimit) return failure(code::kRefused, "参数错误");
        pageSize = *parsed;
    }
    // Far past the end is simply an empty page.
    if (page > 1'000'000) page = 1'000'000;
    // With page capped above, the offset invitedFriends computes stays at most 999,999 × 50 rows.
    const auto order = type == "dividend" ? InvitedFriendsOrder::ByDividend : InvitedFriendsOrder::ByRegistration;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& invited : invitedFriends(ctx.db, *uid, order, page, pageSize)) {
        list.push_back({
            {"dividend", formatYuan(invited.dividendCents)},
            {"uid", std::to_string(invited.id)},
            {"nickname", invited.nickname},
            {"headimgurl", invited.headimgurl},
            {"addtime", std::to_string(invited.registeredAt)},
        });
    }
    const std::int64_t count = invitedFriendCount(ctx.db, *uid);
    nlohmann::json body = envelope({{"list", list}});
    // total_page is the ceiling of count over page size. For example, 13 friends at 10 a page give
    // (13 + 9) / 10 = 2, and no friends give 0.
    body["total_page"] = std::to_string((count + pageSize - 1) / pageSize);
    return jsonReply(body);
}

Reply commonShare(const ApiRequest& request, ServiceContext& ctx) {
    // Only the app name pelvar is answered. Any other is refused as a parameter error.
    if (request.param("app") != "pelvar") return failure(code::kRefused, "参数错误");
    // No account is named: the device must have one logged in.
    if (!deviceHasLiveSession(ctx.db, request.param("uuid"))) return failure(code::kNotLoggedIn, "请先登录");
    // The share link and QR picture are the codeless invitation address, the same for every
    // device.
    return jsonReply(envelope({
        {"title", "Pelvar：转发文章就能赚钱"},
        {"desc", "我在用 Pelvar 分享文章赚零花钱，注册时填我的邀请码，一起赚！"},
        {"link", invitationAddress(ctx, "")},
        {"imgUrl", ctx.contentBase + "/images/thumb/1.jpg"},
        {"qq", "1"},
        {"qqzone", "1"},
        {"wechat", "1"},
        {"wechat_moments", "1"},
        {"weibo", "0"},
        {"wechat_qrimg", qrCodeAddress(ctx, 0)},
        {"wechat_account_tip", "微信搜索公众号「Pelvar」并关注"},
        {"wechat_bind_tip", "在公众号里发送手机号码即可完成绑定"},
    }));
}

Reply wake(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = signedInAccount(request, ctx);
    if (!uid) return failure(code::kNotLoggedIn, "请先登录");
    const std::string& text = request.param("msg");
    // The limit is compared with characterCount, not with the byte size of the text.
    if (text.empty() || characterCount(text) > kWakeMessageLimit) return failure(code::kRefused, "参数错误");
    auto sender = findUserById(ctx.db, *uid);
    if (!sender) return failure(code::kNotFound, "用户不存在");
    const std::int64_t now = ctx.clock.nowSeconds();
    // An empty nickname gives a generic sender label. Otherwise the nickname follows a prefix.
    const std::string from = sender->nickname.empty() ? "你的好友" : "好友" + sender->nickname;
    int sent = 0;
    // Friends are fetched 50 a page until a short page. With exactly 50 friends, a second, empty
    // page ends the loop.
    for (std::int64_t page = 1;; ++page) {
        auto friends = invitedFriends(ctx.db, *uid, InvitedFriendsOrder::ByRegistration, page, kInvitePageSizeLimit);
        for (const auto& invited : friends) {
            MessageSpec message;
            message.userId = invited.id;
            message.type = "message";
            message.title = from + "喊你回来赚钱";
            message.content = text;
            // Only messages that queueMessage accepts are counted.
            if (queueMessage(ctx.db, message, now)) ++sent;
        }
        if (static_cast<std::int64_t>(friends.size()) < kInvitePageSizeLimit) break;
    }
    // Having no friends and every queueing attempt failing both give this refusal.
    if (sent == 0) return failure(code::kRefused, "你还没有邀请好友");
    return jsonReply({{"code", code::kSuccess},
                      {"err_code", 0},
                      {"status", "1"},
                      {"msg", "已向" + std::to_string(sent) + "位好友发送唤醒消息"},
                      {"data", nlohmann::json::array()}});
}

// The QR picture of an account's invitation address (by its id); any other
// number gives the address without a code.
Reply qrCode(const ApiRequest& request, ServiceContext& ctx) {
    const std::string prefix = "/images/qrcode/";
    const std::string suffix = ".png";
    const std::string& path = request.path;
    std::optional<std::int64_t> seed;
    // The length test requires at least one character between prefix and suffix. The number is
    // taken from after the prefix's length, as the prefix route supplies such paths.
    if (path.size() > prefix.size() + suffix.size() && path.ends_with(suffix)) {
        seed = parseId(path.substr(prefix.size(), path.size() - prefix.size() - suffix.size()));
    }
    // Unparsable numbers and numbers above 10,000,000 get 404. A number without an account still
    // gets a picture of the codeless address.
    if (!seed || *seed > 10'000'000) return htmlReply("<p>not found</p>", 404);
    auto user = findUserById(ctx.db, *seed);
    auto bytes = images::qrCodePng(invitationAddress(ctx, user ? user->inviteCode : std::string()));
    if (!bytes) return htmlReply("<p>image unavailable</p>", 503);
    Reply reply;
    reply.contentType = "image/png";
    reply.body = *bytes;
    // Clients may cache the picture for a day.
    reply.headers.emplace_back("Cache-Control", "max-age=86400");
    return reply;
}

}  // namespace

// The invite figures and share content go on the account service, and the wake message and QR
// pictures go on the content service.
void addInviteEndpoints(Router& router) {
    router.api(ServiceKind::Account, "/api/invite/get_info", inviteInfo);
    router.api(ServiceKind::Account, "/api/invite/my_invite", myInvite);
    router.api(ServiceKind::Account, "/api/common/share", commonShare);
    router.api(ServiceKind::Content, "/api/msg/wake", wake);
    router.pagePrefix(ServiceKind::Content, "/images/qrcode/", qrCode);
}

}  // namespace services
