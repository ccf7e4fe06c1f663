/*
 * Queries and fills the invitation tables. Invited friends are users whose invited_by names the
 * inviter, and each friend's dividend is one invite_dividends row keyed by inviter and friend.
 * invitedFriends pages through those users with the dividend joined in, the count and total
 * functions aggregate the same tables, and addDividend accumulates into a row. seedInvitations
 * writes twelve demo friends under the first demo account, plus one dividend for the second demo
 * account, through the same functions. deviceHasLiveSession answers whether a device has an open
 * session.
 */
#include "services/invitations.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "platform/base/calendar.h"

#include "services/seed.h"

namespace services {

std::vector<InvitedFriend> invitedFriends(Database& db, std::int64_t inviter, InvitedFriendsOrder order,
                                          std::int64_t page, std::int64_t pageSize) {
    // The LEFT JOIN keeps friends with no dividend row and reports them with 0. The id tie-break
    // keeps pages stable when registration times or dividends are equal.
    constexpr const char* kByRegistration =
        "SELECT u.id, u.nickname, u.headimgurl, u.created_at, COALESCE(d.cents, 0) FROM users u "
        "LEFT JOIN invite_dividends d ON d.inviter_id = u.invited_by AND d.friend_id = u.id "
        "WHERE u.invited_by = ? ORDER BY u.created_at DESC, u.id DESC LIMIT ? OFFSET ?";
    constexpr const char* kByDividend =
        "SELECT u.id, u.nickname, u.headimgurl, u.created_at, COALESCE(d.cents, 0) FROM users u "
        "LEFT JOIN invite_dividends d ON d.inviter_id = u.invited_by AND d.friend_id = u.id "
        "WHERE u.invited_by = ? ORDER BY COALESCE(d.cents, 0) DESC, u.created_at DESC, u.id DESC LIMIT ? OFFSET ?";
    std::vector<InvitedFriend> friends;
    // A page or size below 1 returns an empty list before any query, which also keeps the offset
    // non-negative.
    if (page < 1 || pageSize < 1) return friends;
    auto statement = db.prepare(order == InvitedFriendsOrder::ByDividend ? kByDividend : kByRegistration);
    // The offset is (page − 1) × pageSize, so page 3 at 10 a page skips 20 rows.
    statement.bind({inviter, pageSize, (page - 1) * pageSize});
    while (statement.step()) {
        friends.push_back({statement.integer(0), statement.text(1), statement.text(2), statement.integer(3),
                           statement.integer(4)});
    }
    return friends;
}

std::int64_t invitedFriendCount(Database& db, std::int64_t inviter) {
    // value_or(0) turns a missing result into zero friends.
    return db.queryInteger("SELECT COUNT(*) FROM users WHERE invited_by = ?", {inviter}).value_or(0);
}

std::int64_t totalDividendCents(Database& db, std::int64_t inviter) {
    return db.queryInteger("SELECT COALESCE(SUM(cents), 0) FROM invite_dividends WHERE inviter_id = ?", {inviter})
        .value_or(0);
}

bool addDividend(Database& db, std::int64_t inviter, std::int64_t friendId, std::int64_t cents) {
    // A second dividend for the same pair adds to the stored cents, so 5 then 7 leaves 12.
    return db.run(
        "INSERT INTO invite_dividends (inviter_id, friend_id, cents) VALUES (?, ?, ?) "
        "ON CONFLICT (inviter_id, friend_id) DO UPDATE SET cents = cents + excluded.cents",
        {inviter, friendId, cents});
}

bool deviceHasLiveSession(Database& db, const std::string& device) {
    // An empty device never matches, so a request without a uuid is treated as having no live
    // session.
    if (device.empty()) return false;
    return db.queryInteger("SELECT COUNT(*) FROM sessions WHERE device = ? AND ended_at IS NULL", {device})
               .value_or(0) > 0;
}

namespace {

// Local midnight of the day `now` falls on.
double startOfDay(std::int64_t now) {
    // The calendar works in the machine's local zone, unlike the fixed eight-hour offset of the
    // income figures, so "today" here follows the host clock.
    const platform::DateComponents day = platform::Calendar::components(platform::Date{static_cast<double>(now)});
    return platform::Calendar::dateFromComponents({day.year, day.month, day.day, 0, 0, 0, 0}).secondsSince1970;
}

}  // namespace

bool seedInvitations(ServiceContext& ctx, std::int64_t now) {
    struct DemoFriend {
        const char* nickname;
        std::int64_t registeredAgo;  // seconds before now (the first three: set below)
        std::int64_t dividendCents;
    };
    // With 小红 (10002, registered ten days ago, 12 cents), thirteen friends: two pages of ten.
    constexpr std::array<DemoFriend, 12> kFriends = {{
        {"阿强", 2 * 3600, 0},
        {"", 26 * 3600, 5},
        {"老王", 50 * 3600, 88},
        {"晓雯", 4 * 86400, 230},
        {"大刘", 5 * 86400, 41},
        {"陈陈", 6 * 86400, 3},
        {"周末去哪儿", 8 * 86400, 150},
        {"李四", 12 * 86400, 0},
        {"Tina", 15 * 86400, 66},
        {"张三", 20 * 86400, 9},
        {"老李", 40 * 86400, 310},
        {"木子", 400 * 86400, 27},
    }};
    // The three newest fall on today, yesterday and the day before on this
    // machine's calendar at whatever hour the services start: today at most
    // two hours back but not before midnight, the other two at 02:00.
    const auto midnight = static_cast<std::int64_t>(startOfDay(now));
    // For example, if the services start at 01:00, now − 2 h falls before midnight, so today's
    // friend gets midnight itself. The other two land at 02:00 one and two days earlier when those
    // days are 24 hours long.
    const std::array<std::int64_t, 3> newest = {std::max(midnight, now - 2 * 3600), midnight - 22 * 3600,
                                                midnight - 46 * 3600};
    // The friends take ids 10101 to 10112. Each phone is "137000" plus the id, which makes eleven
    // digits that the ranking masks.
    std::int64_t id = 10101;
    std::size_t index = 0;
    for (const auto& demoFriend : kFriends) {
        // The first three entries' registeredAgo values are ignored in favour of the
        // calendar-based times.
        const std::int64_t registeredAt = index < newest.size() ? newest[index] : now - demoFriend.registeredAgo;
        ++index;
        // No password matches the empty hash: these accounts exist only to be listed.
        const std::string phone = "137000" + std::to_string(id);
        if (!ctx.db.run("INSERT INTO users (id, phone, password_salt, password_hash, nickname, sex, headimgurl, "
                        "unionid, invite_code, invited_by, created_at) VALUES (?, ?, '', '', ?, 0, ?, '', ?, ?, ?)",
                        {id, phone, std::string(demoFriend.nickname),
                         ctx.contentBase + "/images/avatar/" + std::to_string(id) + ".png", "V" + std::to_string(id),
                         demo::kFirstUserId, registeredAt})) {
            // The first failed insert stops the seed and returns false. Rows already written are
            // not undone here.
            return false;
        }
        // Friends with zero cents get no dividend row, so the join lists them with 0.
        if (demoFriend.dividendCents > 0 && !addDividend(ctx.db, demo::kFirstUserId, id, demoFriend.dividendCents)) {
            return false;
        }
        ++id;
    }
    // Finally the second demo account is credited 12 cents of dividend to the first.
    return addDividend(ctx.db, demo::kFirstUserId, demo::kSecondUserId, 12);
}

}  // namespace services
