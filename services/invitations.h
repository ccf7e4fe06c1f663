#pragma once
// Invitations: the friends an account invited (accounts registered with its
// invitation code) and the dividend each of them has brought it, in cents.

#include <cstdint>
#include <string>
#include <vector>

#include "services/database.h"
#include "services/service_context.h"

namespace services {

inline constexpr std::int64_t kInvitePageSizeLimit = 50;

struct InvitedFriend {
    std::int64_t id = 0;
    std::string nickname;
    std::string headimgurl;
    std::int64_t registeredAt = 0;
    std::int64_t dividendCents = 0;
};

enum class InvitedFriendsOrder { ByRegistration, ByDividend };

// One page (from 1) of the account's invited friends: newest registration
// first, or largest dividend first (then newest).
std::vector<InvitedFriend> invitedFriends(Database& db, std::int64_t inviter, InvitedFriendsOrder order,
                                          std::int64_t page, std::int64_t pageSize);
std::int64_t invitedFriendCount(Database& db, std::int64_t inviter);
std::int64_t totalDividendCents(Database& db, std::int64_t inviter);
// Adds to the dividend a friend has brought its inviter.
bool addDividend(Database& db, std::int64_t inviter, std::int64_t friendId, std::int64_t cents);

// Whether any account has a live session on that device.
bool deviceHasLiveSession(Database& db, const std::string& device);

// The demo account's invited friends: more than one page of them, with
// registrations today, yesterday, the day before and earlier, one without
// a nickname. They cannot log in.
bool seedInvitations(ServiceContext& ctx, std::int64_t now);

}  // namespace services
