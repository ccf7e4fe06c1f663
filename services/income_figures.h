#pragma once
// The figures of the income endpoints, read from the income ledger: an
// account's earnings by day in the operator's time zone, the income ranking
// (accounts of this service together with the earners of the demo board)
// and the Alipay account a withdrawal is paid to.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/database.h"

namespace services {

// The amounts of money a withdrawal may ask for, in yuan, in the order offered.
inline constexpr const char* kWithdrawalAmounts[] = {"10", "20", "50", "100"};
// What an Alipay withdrawal costs on top of the amount.
inline constexpr std::int64_t kAlipayFeeCents = 100;

struct DayEarnings {
    std::int64_t harvestCents = 0;   // shares, reads, sign-ins
    std::int64_t dividendCents = 0;  // invited friends' shares
};

// The credits of an account on the operator's calendar day of `moment`.
DayEarnings earningsOfDay(Database& db, std::int64_t userId, std::int64_t moment);

struct RankEntry {
    std::int64_t uid = 0;
    std::string phone;  // masked: "138****0001"
    std::int64_t moneyCents = 0;
    std::int64_t inviterCount = 0;
};

// The highest total earnings first (withdrawals not subtracted), at most `limit`.
std::vector<RankEntry> incomeRanking(Database& db, std::int64_t limit);

// "13800000001" -> "138****0001"; other texts unchanged.
std::string maskedPhone(const std::string& phone);

struct AlipayAccount {
    std::string account;
    std::string name;
};

std::optional<AlipayAccount> alipayAccountOf(Database& db, std::int64_t userId);
bool setAlipayAccount(Database& db, std::int64_t userId, const AlipayAccount& account);

// One earner of the demo board, for the seed.
bool addBoardEarner(Database& db, std::int64_t uid, const std::string& phone, std::int64_t moneyCents,
                    std::int64_t inviterCount);

}  // namespace services
