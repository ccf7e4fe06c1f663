#pragma once
// Daily sign-ins: at most one per account and operator day (UTC+8). A
// sign-in earns a small red packet, and a streak that reaches 7, 15 or 30
// consecutive days earns that milestone's bonus on top; both go to the
// income ledger.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "services/service_context.h"

namespace services {

// A calendar date of the operator's time zone.
struct CivilDate {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The date of an operator day (days since 1970 in UTC+8), and back.
CivilDate civilDate(std::int64_t operatorDayNumber);
std::int64_t operatorDayOf(const CivilDate& date);
// "yyyy-MM-dd".
std::string dateText(const CivilDate& date);

namespace sign_reward {
inline constexpr std::int64_t kDailyCents = 10;
// Bonus when the streak reaches exactly that many days.
inline constexpr std::int64_t kSevenDaysCents = 20;
inline constexpr std::int64_t kFifteenDaysCents = 30;
inline constexpr std::int64_t kThirtyDaysCents = 100;
}  // namespace sign_reward

// The sign-in state of an account as the "/api/sign/log" reply gives it.
struct SignState {
    bool signedToday = false;
    // Consecutive signed days up to today, or up to yesterday while today is not signed.
    std::int64_t streak = 0;
    std::string dateline;  // today, "yyyy-MM-dd"
    std::vector<int> thisMonth;
    std::vector<int> previousMonth;
};

SignState signState(Database& db, std::int64_t userId, std::int64_t now);

struct SignResult {
    std::int64_t rewardCents = 0;  // the day's red packet and a milestone bonus
    std::int64_t streak = 0;       // including today
};

enum class SignRefusal { AlreadySignedToday, StoreFailed };

// Signs the account in for today (in the caller's transaction, as every
// write of a request).
std::variant<SignResult, SignRefusal> signIn(Database& db, std::int64_t userId, std::int64_t now);

// Records a sign-in of that operator day without a reward (demo data, tests).
bool addSignIn(Database& db, std::int64_t userId, std::int64_t operatorDayNumber, std::int64_t signedAt);

// The demo account's history: a few days of the previous month and a
// five-day streak that ended yesterday.
bool seedSignIns(ServiceContext& ctx, std::int64_t now);

}  // namespace services
