#include "services/sms_codes.h"

#include <random>

#include "services/digest.h"

namespace services {

SmsCode issueSmsCode(Database& db, const std::string& phone, const std::string& purpose, const std::string& fixedCode,
                     std::int64_t now) {
    std::string code = fixedCode;
    if (code.empty()) {
        // Six decimal digits from the cryptographic generator.
        const std::string random = digest::randomHex(8);
        const auto value = std::stoull(random, nullptr, 16) % 1000000;
        code = std::to_string(value);
        code.insert(0, 6 - code.size(), '0');
    }
    db.run("INSERT INTO sms_codes (phone, purpose, code, sent_at) VALUES (?, ?, ?, ?)", {phone, purpose, code, now});
    return {phone, purpose, code, now};
}

SmsCheck useSmsCode(Database& db, const std::string& phone, const std::string& purpose, const std::string& code,
                    std::int64_t now) {
    auto statement =
        db.prepare("SELECT id, code, sent_at FROM sms_codes WHERE phone = ? AND purpose = ? AND used = 0 "
                   "ORDER BY id DESC LIMIT 1");
    if (!statement.bind({phone, purpose}).step()) return SmsCheck::Wrong;
    const std::int64_t id = statement.integer(0);
    const std::string stored = statement.text(1);
    const std::int64_t sentAt = statement.integer(2);
    if (!digest::constantTimeEqual(stored, code)) return SmsCheck::Wrong;
    if (now - sentAt > kSmsCodeLifetime) return SmsCheck::Expired;
    db.run("UPDATE sms_codes SET used = 1 WHERE id = ?", {id});
    return SmsCheck::Accepted;
}

std::optional<SmsCode> lastSmsCode(Database& db, const std::string& phone) {
    auto statement = phone.empty()
                         ? db.prepare("SELECT phone, purpose, code, sent_at FROM sms_codes ORDER BY id DESC LIMIT 1")
                         : db.prepare(
                               "SELECT phone, purpose, code, sent_at FROM sms_codes WHERE phone = ? "
                               "ORDER BY id DESC LIMIT 1");
    if (!phone.empty()) statement.bind({phone});
    if (!statement.step()) return std::nullopt;
    return SmsCode{statement.text(0), statement.text(1), statement.text(2), statement.integer(3)};
}

}  // namespace services
