#pragma once
// SMS codes: issued per phone number and purpose, valid for ten minutes,
// used once. Wrong tries count against the phone: the fifth within ten
// minutes kills its code, and the phone then gets neither a new code nor
// another try until fewer than five wrong tries lie within the last ten
// minutes. The last code issued is readable through the control side.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/database.h"
namespace services {

struct Reply;

inline constexpr std::int64_t kSmsCodeLifetime = 600;
inline constexpr int kSmsWrongTries = 5;
inline constexpr std::int64_t kSmsWrongTryWindow = 600;
inline constexpr const char* kSmsTooManyTriesText = "验证码错误次数过多，请10分钟后再试";

struct SmsCode {
    std::string phone;
    std::string purpose;  // "reg", "reset" or "rebind"
    std::string code;
    std::int64_t sentAt = 0;
};

// Issues a code (the fixed one when `fixedCode` is not empty).
SmsCode issueSmsCode(Database& db, const std::string& phone, const std::string& purpose,
                     const std::string& fixedCode, std::int64_t now);

enum class SmsCheck { Accepted, Wrong, Expired, TooManyTries };

// Checks the newest code of the phone and purpose; an accepted code is used up.
SmsCheck useSmsCode(Database& db, const std::string& phone, const std::string& purpose, const std::string& code,
                    std::int64_t now);

// What an endpoint answers for a check that did not accept the code.
Reply smsCheckRefusal(SmsCheck check);

// Whether the phone has had too many wrong tries lately to get a code or try one.
bool smsPhoneWaiting(Database& db, const std::string& phone, std::int64_t now);

// The last code issued (to that phone when one is given).
std::optional<SmsCode> lastSmsCode(Database& db, const std::string& phone = "");
// The last code issued to each phone, the phone that got one last at the end.
std::vector<SmsCode> lastSmsCodePerPhone(Database& db);

}  // namespace services
