#pragma once
// SMS codes: issued per phone number and purpose, valid for ten minutes,
// used once. The last one issued is readable through the control side.

#include <cstdint>
#include <optional>
#include <string>

#include "services/database.h"

namespace services {

inline constexpr std::int64_t kSmsCodeLifetime = 600;

struct SmsCode {
    std::string phone;
    std::string purpose;  // "reg", "reset" or "rebind"
    std::string code;
    std::int64_t sentAt = 0;
};

// Issues a code (the fixed one when `fixedCode` is not empty).
SmsCode issueSmsCode(Database& db, const std::string& phone, const std::string& purpose,
                     const std::string& fixedCode, std::int64_t now);

enum class SmsCheck { Accepted, Wrong, Expired };

// Checks the newest code of the phone and purpose; an accepted code is used up.
SmsCheck useSmsCode(Database& db, const std::string& phone, const std::string& purpose, const std::string& code,
                    std::int64_t now);

// The last code issued (to that phone when one is given).
std::optional<SmsCode> lastSmsCode(Database& db, const std::string& phone = "");

}  // namespace services
