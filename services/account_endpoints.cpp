// The account service's login, logout, SMS code, registration and
// password reset endpoints.

#include "services/login_guesses.h"
#include "services/router.h"
#include "services/sessions.h"
#include "services/sms_codes.h"
#include "services/users.h"
#include "services/write_transaction.h"

namespace services {
namespace {

constexpr std::size_t kMinPasswordLength = 6;

nlohmann::json loginData(const UserRecord& user, const std::string& baseinfo) {
    return {
        {"id", std::to_string(user.id)},
        {"phone", user.phone},
        {"nickname", user.nickname},
        {"sex", std::to_string(user.sex)},
        {"headimgurl", user.headimgurl},
        {"unionid", user.unionid},
        {"baseinfo", baseinfo},
    };
}

// Logins take the services' lock only around their database work: the
// password hash is checked outside it, so a burst of logins does not hold
// up every other request. Each try counts as a wrong guess until its
// password is found right (see login_guesses.h).
Reply login(const ApiRequest& request, ServiceContext& ctx) {
    const auto& phone = request.param("phone");
    const auto& password = request.param("passwd");
    if (phone.empty() || password.empty()) return failure(code::kRefused, "账号和密码不能为空");
    std::optional<UserRecord> user;
    std::optional<PasswordCredential> stored;
    {
        std::lock_guard lock(ctx.mutex);
        WriteTransaction writes(ctx.db, request.path);
        const auto now = ctx.clock.nowSeconds();
        if (loginGuessesExhausted(ctx.db, phone, request.peer, now)) {
            return committedOr(writes, failure(code::kRefused, kLoginTooManyGuessesText));
        }
        countLoginGuess(ctx.db, phone, request.peer, now);
        user = findUserByPhone(ctx.db, phone);
        if (user) stored = storedCredential(ctx.db, user->id);
        // A guess that is not counted goes no further.
        if (!writes.commit()) return notCommitted();
    }
    // The same answer for an unknown number and a wrong password.
    if (!stored || !credentialMatches(*stored, password)) {
        std::lock_guard lock(ctx.mutex);
        // The guess that uses up the phone's or the peer's tries says so.
        if (loginGuessesExhausted(ctx.db, phone, request.peer, ctx.clock.nowSeconds())) {
            return failure(code::kRefused, kLoginTooManyGuessesText);
        }
        return failure(code::kRefused, "账号或密码错误");
    }
    return writeUnderLock(ctx, request.path, [&] {
        // A password changed meanwhile wins over the one just checked.
        if (storedCredential(ctx.db, user->id) != stored) return failure(code::kRefused, "账号或密码错误");
        forgiveLoginGuesses(ctx.db, phone);
        const std::string token = openSession(ctx.db, user->id, request.param("uuid"), ctx.clock.nowSeconds());
        return success(loginData(*user, token), "登录成功");
    });
}

Reply logout(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = parseId(request.param("uid"));
    if (!uid) return failure(code::kRefused, "参数错误");
    // Only the sessions this device opened end: another device stays logged in.
    endSessions(ctx.db, *uid, request.param("uuid"), ctx.clock.nowSeconds());
    return success(nlohmann::json::object(), "已退出登录");
}

Reply getCode(const ApiRequest& request, ServiceContext& ctx) {
    const auto& phone = request.param("phone");
    const auto& type = request.param("type");
    if (!isValidPhone(phone)) return failure(code::kRefused, "手机号码错误");
    if (smsPhoneWaiting(ctx.db, phone, ctx.clock.nowSeconds())) return failure(code::kRefused, kSmsTooManyTriesText);
    const bool registered = findUserByPhone(ctx.db, phone).has_value();
    if (type == "reg" || type == "rebind") {
        if (registered) return failure(code::kRefused, "该手机号已注册");
    } else if (type == "reset") {
        if (!registered) return failure(code::kRefused, "该手机号未注册");
    } else {
        return failure(code::kRefused, "参数错误");
    }
    issueSmsCode(ctx.db, phone, type, ctx.fixedSmsCode, ctx.clock.nowSeconds());
    // The code itself travels by SMS only, never in the reply.
    return success("sent", "发送成功");
}

Reply checkReg(const ApiRequest& request, ServiceContext& ctx) {
    const auto& phone = request.param("phone");
    if (!isValidPhone(phone)) return failure(code::kRefused, "手机号码错误");
    if (findUserByPhone(ctx.db, phone)) return failure(code::kRefused, "该手机号已注册");
    return success(nlohmann::json::object(), "该手机号可以注册");
}

Reply checkInvite(const ApiRequest& request, ServiceContext& ctx) {
    const auto& invite = request.param("invite");
    if (invite.empty() || !findUserByInviteCode(ctx.db, invite)) return failure(code::kRefused, "邀请码无效");
    return success(nlohmann::json::object(), "邀请码有效");
}

Reply doReg(const ApiRequest& request, ServiceContext& ctx) {
    const auto& phone = request.param("phone");
    const auto& password = request.param("passwd");
    const auto& smsCode = request.param("code");
    if (!isValidPhone(phone)) return failure(code::kRefused, "手机号不正确");
    if (smsCode.empty()) return failure(code::kRefused, "请输入验证码");
    if (characterCount(password) < kMinPasswordLength) return failure(code::kRefused, "密码长度不能小于6位");
    // The new password's hash is made before the lock is taken.
    const PasswordCredential credential = makeCredential(password);
    return writeUnderLock(ctx, request.path, [&] {
        if (findUserByPhone(ctx.db, phone)) return failure(code::kRefused, "该手机号已注册");
        std::optional<std::int64_t> inviter;
        if (request.has("invite") && !request.param("invite").empty()) {
            auto owner = findUserByInviteCode(ctx.db, request.param("invite"));
            if (!owner) return failure(code::kRefused, "邀请码无效");
            inviter = owner->id;
        }
        const auto now = ctx.clock.nowSeconds();
        if (auto check = useSmsCode(ctx.db, phone, "reg", smsCode, now); check != SmsCheck::Accepted) {
            return smsCheckRefusal(check);
        }
        NewUser user;
        user.phone = phone;
        user.credential = credential;
        user.nickname = phone.substr(0, 3) + "****" + phone.substr(7);
        user.invitedBy = inviter;
        auto id = createUser(ctx.db, user, now);
        if (!id) return failure(code::kUnavailable, "注册失败，请稍后再试");
        return success({{"uid", std::to_string(*id)}}, "注册成功");
    });
}

Reply resetPwd(const ApiRequest& request, ServiceContext& ctx) {
    const auto& phone = request.param("phone");
    const auto& password = request.param("passwd");
    const auto& smsCode = request.param("code");
    if (!isValidPhone(phone)) return failure(code::kRefused, "手机号不正确");
    if (smsCode.empty()) return failure(code::kRefused, "请输入验证码");
    if (characterCount(password) < kMinPasswordLength) return failure(code::kRefused, "密码长度不能小于6位");
    const PasswordCredential credential = makeCredential(password);
    return writeUnderLock(ctx, request.path, [&] {
        auto user = findUserByPhone(ctx.db, phone);
        if (!user) return failure(code::kRefused, "该手机号未注册");
        const auto now = ctx.clock.nowSeconds();
        if (auto check = useSmsCode(ctx.db, phone, "reset", smsCode, now); check != SmsCheck::Accepted) {
            return smsCheckRefusal(check);
        }
        if (!setCredential(ctx.db, user->id, credential)) return failure(code::kUnavailable, "重置失败，请稍后再试");
        // A new password ends the sessions opened with the old one.
        endAllSessions(ctx.db, user->id, now);
        return success(nlohmann::json::object(), "重置密码成功");
    });
}

}  // namespace

void addAccountEndpoints(Router& router) {
    const auto account = ServiceKind::Account;
    router.apiLockingItself(account, "/api/user/login", login);
    router.api(account, "/api/user/logout", logout);
    router.api(account, "/api/user/get_code", getCode);
    router.api(account, "/api/user/check_reg", checkReg);
    router.api(account, "/api/user/check_invite", checkInvite);
    router.apiLockingItself(account, "/api/user/do_reg", doReg);
    router.apiLockingItself(account, "/api/user/reset_pwd", resetPwd);
}

}  // namespace services
