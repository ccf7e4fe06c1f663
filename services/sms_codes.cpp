/*
 * Issues SMS codes and checks them against the newest code for a phone and purpose, with wrong
 * tries counted in a per-phone failure table. The failure count over the last kSmsWrongTryWindow
 * seconds drives both the lockout test and the killing of a code. An accepted code clears the
 * phone's failures.
 */
#include "services/sms_codes.h"
#include "services/reply.h"

#include "services/digest.h"

namespace services {
namespace {

std::int64_t recentWrongTries(Database& db, const std::string& phone, std::int64_t now) {
    // Only failures strictly newer than now minus the window count: a try exactly 600 seconds old
    // no longer counts.
    return db.queryInteger("SELECT COUNT(*) FROM sms_failures WHERE phone = ? AND failed_at > ?",
                           {phone, now - kSmsWrongTryWindow})
        .value_or(0);
}

// Counts a wrong try; the one that reaches the limit kills the code.
SmsCheck wrongTry(Database& db, const std::string& phone, std::optional<std::int64_t> codeId, std::int64_t now) {
    // The failure is stored before counting, so the fifth wrong try itself reaches the limit of 5
    // and gets TooManyTries.
    db.run("INSERT INTO sms_failures (phone, failed_at) VALUES (?, ?)", {phone, now});
    if (recentWrongTries(db, phone, now) < kSmsWrongTries) return SmsCheck::Wrong;
    if (codeId) db.run("UPDATE sms_codes SET used = 1 WHERE id = ?", {*codeId});
    return SmsCheck::TooManyTries;
}

}  // namespace

SmsCode issueSmsCode(Database& db, const std::string& phone, const std::string& purpose, const std::string& fixedCode,
                     std::int64_t now) {
    std::string code = fixedCode;
    if (code.empty()) {
        // Six decimal digits from the cryptographic generator.
        const std::string random = digest::randomHex(8);
        // Reduced modulo 1000000 and padded on the left with zeros, e.g. 4821 becomes "004821".
        const auto value = std::stoull(random, nullptr, 16) % 1000000;
        code = std::to_string(value);
        code.insert(0, 6 - code.size(), '0');
    }
    db.run("INSERT INTO sms_codes (phone, purpose, code, sent_at) VALUES (?, ?, ?, ?)", {phone, purpose, code, now});
    return {phone, purpose, code, now};
}

SmsCheck useSmsCode(Database& db, const std::string& phone, const std::string& purpose, const std::string& code,
                    std::int64_t now) {
    // A waiting phone is refused before any lookup, and that refusal adds no further failure.
    if (smsPhoneWaiting(db, phone, now)) return SmsCheck::TooManyTries;
    // The newest code only: once it is used or dead, an older one does not come back.
    auto statement = db.prepare(
        "SELECT id, code, sent_at, used FROM sms_codes WHERE phone = ? AND purpose = ? ORDER BY id DESC LIMIT 1");
    // Having no code for this phone and purpose still counts as a wrong try, with no code to kill.
    if (!statement.bind({phone, purpose}).step()) return wrongTry(db, phone, std::nullopt, now);
    const std::int64_t id = statement.integer(0);
    const std::string stored = statement.text(1);
    const std::int64_t sentAt = statement.integer(2);
    const bool used = statement.integer(3) != 0;
    // A used code counts as wrong even when the digits match.
    if (used || !digest::constantTimeEqual(stored, code)) return wrongTry(db, phone, id, now);
    // Expiry is checked only after a match, and an expired code adds no failure.
    if (now - sentAt > kSmsCodeLifetime) return SmsCheck::Expired;
    db.run("UPDATE sms_codes SET used = 1 WHERE id = ?", {id});
    db.run("DELETE FROM sms_failures WHERE phone = ?", {phone});
    return SmsCheck::Accepted;
}

Reply smsCheckRefusal(SmsCheck check) {
    switch (check) {
        case SmsCheck::Expired:
            return failure(code::kRefused, "验证码已过期，请重新获取");
        case SmsCheck::TooManyTries:
            return failure(code::kRefused, kSmsTooManyTriesText);
        // Wrong, and also Accepted if it is passed, answer the wrong-code text.
        default:
            return failure(code::kRefused, "验证码错误");
    }
}

bool smsPhoneWaiting(Database& db, const std::string& phone, std::int64_t now) {
    return recentWrongTries(db, phone, now) >= kSmsWrongTries;
}

std::optional<SmsCode> lastSmsCode(Database& db, const std::string& phone) {
    // An empty phone selects the newest code of any phone.
    auto statement = phone.empty()
                         ? db.prepare("SELECT phone, purpose, code, sent_at FROM sms_codes ORDER BY id DESC LIMIT 1")
                         : db.prepare(
                               "SELECT phone, purpose, code, sent_at FROM sms_codes WHERE phone = ? "
                               "ORDER BY id DESC LIMIT 1");
    if (!phone.empty()) statement.bind({phone});
    if (!statement.step()) return std::nullopt;
    return SmsCode{statement.text(0), statement.text(1), statement.text(2), statement.integer(3)};
}

std::vector<SmsCode> lastSmsCodePerPhone(Database& db) {
    // MAX(id) per phone picks each phone's newest code, and ordering by id puts the phone served
    // last at the end.
    auto statement = db.prepare(
        "SELECT phone, purpose, code, sent_at FROM sms_codes WHERE id IN "
        "(SELECT MAX(id) FROM sms_codes GROUP BY phone) ORDER BY id");
    std::vector<SmsCode> codes;
    while (statement.step()) codes.push_back({statement.text(0), statement.text(1), statement.text(2), statement.integer(3)});
    return codes;
}

}  // namespace services
