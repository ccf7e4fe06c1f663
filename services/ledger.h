#pragma once
// The income ledger: every credit (share rewards, reads, sign-in red
// packets, friends' shares) and every withdrawal of an account, in cents.

#include <cstdint>
#include <string>
#include <vector>

#include "services/database.h"

namespace services {

namespace ledger_kind {
inline constexpr const char* kShare = "share";
inline constexpr const char* kRead = "read";
inline constexpr const char* kSign = "sign";
inline constexpr const char* kInvite = "invite";
inline constexpr const char* kWithdrawal = "withdrawal";
}  // namespace ledger_kind

struct LedgerEntry {
    std::int64_t id = 0;
    std::int64_t amountCents = 0;  // negative for a withdrawal
    std::string kind;
    std::string note;
    std::int64_t createdAt = 0;
};

bool addLedgerEntry(Database& db, std::int64_t userId, std::int64_t amountCents, const std::string& kind,
                    const std::string& note, std::int64_t now);

// Newest first; only withdrawals when `withdrawalsOnly`, else only credits.
std::vector<LedgerEntry> ledgerEntries(Database& db, std::int64_t userId, bool withdrawalsOnly);

std::int64_t balanceCents(Database& db, std::int64_t userId);

}  // namespace services
