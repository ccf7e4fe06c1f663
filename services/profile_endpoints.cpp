// The account service's profile of a logged-in account: the profile
// extension, the avatar upload (and the uploaded avatars served back), the
// nickname and sex, the password change, the phone rebinding and the payout
// bindings. Every endpoint answers only an account logged in on the device
// that asks.

#include "services/control.h"
#include "services/income_figures.h"
#include "services/ledger.h"
#include "services/router.h"
#include "services/sessions.h"
#include "services/sms_codes.h"
#include "services/users.h"
#include "services/write_transaction.h"

namespace services {
namespace {

// Counted in characters by characterCount, not in bytes.
constexpr std::size_t kMinPasswordLength = 6;
constexpr std::size_t kMaxNicknameLength = 20;
// 2 MiB, that is 2,097,152 bytes; anything larger is refused before its type is checked.
constexpr std::size_t kMaxAvatarBytes = 2 * 1024 * 1024;
// The same prefix builds an avatar's address in uploadFace and routes face on the content service.
constexpr const char* kFacePrefix = "/images/face/";

// Shared answer for a request whose account is not signed in on this device, or no longer exists.
Reply notLoggedIn() { return failure(code::kNotLoggedIn, "请先登录"); }

// The picture's content type by its signature, for a JPEG or a PNG.
std::optional<std::string> pictureType(const std::string& bytes) {
    // Needs at least four bytes and compares the first three with the JPEG start marker.
    if (bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF) {
        return "image/jpeg";
    }
    // Needs at least nine bytes and compares the first eight with the fixed PNG signature.
    if (bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return "image/png";
    return std::nullopt;
}

Reply extInfo(const ApiRequest& request, ServiceContext& ctx) {
    // Signed-in on the asking device, or the reply is not-logged-in; the account row must also
    // still exist.
    auto uid = signedInAccount(request, ctx);
    if (!uid) return notLoggedIn();
    auto user = findUserById(ctx.db, *uid);
    if (!user) return notLoggedIn();
    // WeChat counts as bound while the account carries a union identifier,
    // as the withdrawals see it.
    const auto alipay = alipayAccountOf(ctx.db, *uid);
    // The balance is the ledger sum in cents, formatted by formatYuan. The payout fields are
    // empty, and zfb_status is "0", when no payout account is stored.
    return success({{"unionid", user->unionid},
                    {"nickname", user->nickname},
                    {"headimgurl", user->headimgurl},
                    {"sex", std::to_string(user->sex)},
                    {"balance", formatYuan(balanceCents(ctx.db, *uid))},
                    {"pay_account", alipay ? alipay->account : std::string()},
                    {"pay_name", alipay ? alipay->name : std::string()},
                    {"zfb_status", alipay ? "1" : "0"},
                    {"wechat_status", user->unionid.empty() ? "0" : "1"}});
}

Reply uploadFace(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = signedInAccount(request, ctx);
    if (!uid) return notLoggedIn();
    // With several parts named "img", the last one wins.
    const UploadedFile* picture = nullptr;
    for (const auto& file : request.files) {
        if (file.name == "img") picture = &file;
    }
    if (!picture || picture->content.empty()) return failure(code::kRefused, "请选择图片");
    if (picture->content.size() > kMaxAvatarBytes) return failure(code::kRefused, "图片太大");
    // The picture is checked by its bytes, whatever the part claims.
    auto type = pictureType(picture->content);
    if (!type) return failure(code::kRefused, "图片格式错误");
    const auto now = ctx.clock.nowSeconds();
    // One more than the stored version, so an account's first upload gets version 1.
    const std::int64_t version = ctx.db.queryInteger("SELECT version FROM avatars WHERE user_id = ?", {*uid}).value_or(0) + 1;
    if (!ctx.db.run("INSERT OR REPLACE INTO avatars (user_id, content_type, picture, version, uploaded_at) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {*uid, *type, picture->content, version, now})) {
        return failure(code::kUnavailable, "上传失败，请稍后再试");
    }
    // A new address for each upload: the next login shows the new picture.
    const std::string address =
        ctx.contentBase + kFacePrefix + std::to_string(*uid) + ".jpg?v=" + std::to_string(version);
    ctx.db.run("UPDATE users SET headimgurl = ? WHERE id = ?", {address, *uid});
    return success({{"headimgurl", address}}, "上传成功");
}

Reply face(const ApiRequest& request, ServiceContext& ctx) {
    const std::string& path = request.path;
    // Takes the part after the prefix, such as "7.jpg" from "/images/face/7.jpg".
    const std::string tail = path.substr(std::string(kFacePrefix).size());
    const auto dot = tail.find('.');
    // Only an id followed by exactly ".jpg" is looked up; "7.png" or "7" gives 404.
    auto uid = dot == std::string::npos || tail.substr(dot) != ".jpg" ? std::nullopt : parseId(tail.substr(0, dot));
    if (!uid) return htmlReply("<p>not found</p>", 404);
    auto statement = ctx.db.prepare("SELECT content_type, picture FROM avatars WHERE user_id = ?");
    statement.bind({*uid});
    // An account with no uploaded avatar also gets 404.
    if (!statement.step()) return htmlReply("<p>not found</p>", 404);
    Reply reply;
    // Served with the content type found at upload, whatever the address ends in.
    reply.contentType = statement.text(0);
    reply.body = statement.text(1);
    return reply;
}

Reply updateUserinfo(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = signedInAccount(request, ctx);
    if (!uid) return notLoggedIn();
    const bool hasNickname = request.has("nickname");
    const bool hasSex = request.has("sex");
    // At least one of the two fields must be present; a field that is sent but empty still counts
    // as present.
    if (!hasNickname && !hasSex) return failure(code::kRefused, "参数错误");
    std::optional<std::int64_t> sex;
    if (hasSex) {
        sex = parseId(request.param("sex"));
        // A sex that does not parse, or is above 2, is refused before anything is written.
        if (!sex || *sex > 2) return failure(code::kRefused, "性别错误");
    }
    const std::string& nickname = request.param("nickname");
    if (hasNickname) {
        if (nickname.empty()) return failure(code::kRefused, "昵称不能为空");
        if (characterCount(nickname) > kMaxNicknameLength) return failure(code::kRefused, "昵称太长");
    }
    // The nickname is written before the sex, so a failure on the sex leaves a new nickname in
    // place.
    if (hasNickname && !ctx.db.run("UPDATE users SET nickname = ? WHERE id = ?", {nickname, *uid})) {
        return failure(code::kUnavailable, "修改失败，请稍后再试");
    }
    if (sex && !ctx.db.run("UPDATE users SET sex = ? WHERE id = ?", {*sex, *uid})) {
        return failure(code::kUnavailable, "修改失败，请稍后再试");
    }
    // The answer is read back from the stored row, not echoed from the request.
    auto user = findUserById(ctx.db, *uid);
    if (!user) return notLoggedIn();
    return success({{"nickname", user->nickname}, {"sex", std::to_string(user->sex)}}, "修改成功");
}

// The password change takes the services' lock only around its database
// work; both hashes are made outside it.
Reply updatePwd(const ApiRequest& request, ServiceContext& ctx) {
    const auto& oldPassword = request.param("oldpasswd");
    const auto& password = request.param("passwd");
    std::optional<std::int64_t> uid;
    std::optional<PasswordCredential> stored;
    {
        // The first locked step finds the account and its stored credential; the new password's
        // length is refused here before any hashing.
        std::lock_guard lock(ctx.mutex);
        uid = signedInAccount(request, ctx);
        if (!uid) return notLoggedIn();
        if (characterCount(password) < kMinPasswordLength) return failure(code::kRefused, "密码长度不能小于6位");
        stored = storedCredential(ctx.db, *uid);
    }
    // The old password is checked against the copy taken under the lock, with the lock released.
    if (!stored || !credentialMatches(*stored, oldPassword)) return failure(code::kRefused, "原密码错误");
    const PasswordCredential credential = makeCredential(password);
    // writeUnderLock runs the write step under the lock again; the session is checked once more
    // there.
    return writeUnderLock(ctx, request.path, [&] {
        if (!signedInAccount(request, ctx)) return notLoggedIn();
        // If the stored credential changed between the two locked steps, as with another change
        // finishing first, this one is refused as a wrong old password.
        if (storedCredential(ctx.db, *uid) != stored) return failure(code::kRefused, "原密码错误");
        if (!setCredential(ctx.db, *uid, credential)) return failure(code::kUnavailable, "修改失败，请稍后再试");
        // Whoever logged in elsewhere with the old password is logged out; this device stays.
        endOtherSessions(ctx.db, *uid, request.param("uuid"), ctx.clock.nowSeconds());
        return success("changed", "修改成功");
    });
}

Reply rebind(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = signedInAccount(request, ctx);
    if (!uid) return notLoggedIn();
    const auto& phone = request.param("phone");
    const auto& smsCode = request.param("code");
    // The phone and the code are checked before anything is looked up.
    if (!isValidPhone(phone)) return failure(code::kRefused, "手机号码错误");
    if (smsCode.empty()) return failure(code::kRefused, "验证码不能为空");
    // A phone that already belongs to an account is refused before the SMS code is used, so the
    // code is not used up by the refusal.
    if (findUserByPhone(ctx.db, phone)) return failure(code::kRefused, "该手机号已注册");
    // Takes the code for the "rebind" purpose; any answer but Accepted becomes its own refusal.
    const auto check = useSmsCode(ctx.db, phone, "rebind", smsCode, ctx.clock.nowSeconds());
    if (check != SmsCheck::Accepted) return smsCheckRefusal(check);
    if (!ctx.db.run("UPDATE users SET phone = ? WHERE id = ?", {phone, *uid})) {
        return failure(code::kUnavailable, "绑定失败，请稍后再试");
    }
    return success("rebound", "绑定成功");
}

Reply bindAlipay(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = signedInAccount(request, ctx);
    if (!uid) return notLoggedIn();
    const auto& account = request.param("pay_account");
    const auto& name = request.param("pay_name");
    // Both the payout account and the name must be non-empty before anything is stored.
    if (account.empty()) return failure(code::kRefused, "支付宝账号不能为空");
    if (name.empty()) return failure(code::kRefused, "姓名不能为空");
    if (!setAlipayAccount(ctx.db, *uid, AlipayAccount{account, name})) {
        return failure(code::kUnavailable, "绑定失败，请稍后再试");
    }
    return success({{"pay_account", account}}, "绑定成功");
}

Reply unbindWechat(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = signedInAccount(request, ctx);
    if (!uid) return notLoggedIn();
    auto user = findUserById(ctx.db, *uid);
    if (!user) return notLoggedIn();
    // An account without a union identifier has nothing to unbind.
    if (user->unionid.empty()) return failure(code::kRefused, "尚未绑定微信");
    // Clearing the identifier is what turns wechat_status to "0" in ext_info.
    if (!ctx.db.run("UPDATE users SET unionid = '' WHERE id = ?", {*uid})) {
        return failure(code::kUnavailable, "解绑失败，请稍后再试");
    }
    return success("unbound", "解绑成功");
}

}  // namespace

// Each endpoint is on the account service except the avatar pages, which are served from the
// content service under kFacePrefix.
void addProfileEndpoints(Router& router) {
    const auto account = ServiceKind::Account;
    router.api(account, "/api/user/ext_info", extInfo);
    router.api(account, "/api/user/upload_face", uploadFace);
    router.api(account, "/api/user/update_userinfo", updateUserinfo);
    // Registered as locking itself because updatePwd takes ctx.mutex only around its database
    // steps.
    router.apiLockingItself(account, "/api/user/update_pwd", updatePwd);
    router.api(account, "/api/user/rebind", rebind);
    router.api(account, "/api/user/bind_alipay", bindAlipay);
    router.api(account, "/api/user/unbind_wechat", unbindWechat);
    router.pagePrefix(ServiceKind::Content, kFacePrefix, face);
}

}  // namespace services
