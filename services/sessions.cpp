/*
 * Keeps login sessions as rows that carry a random token, the account, the device and the creation
 * time. Ending sessions stamps ended_at on rows not yet ended and reports db.changes(). Lookups
 * count a row only while it is unended and created after now minus kSessionLifetime.
 */
#include "services/sessions.h"

#include "services/digest.h"
#include "services/users.h"

namespace services {
namespace {

// A session is live until it is ended or has grown older than its lifetime.
constexpr const char* kLive = "ended_at IS NULL AND created_at > ?";

// Appends the live condition, so `query` must end with "WHERE " or "AND ". The caller binds the
// cutoff as the last parameter.
std::string live(const std::string& query) { return query + kLive; }

}  // namespace

std::string openSession(Database& db, std::int64_t userId, const std::string& device, std::int64_t now) {
    std::string token = digest::randomHex(16);
    db.run("INSERT INTO sessions (token, user_id, device, created_at) VALUES (?, ?, ?, ?)",
           {token, userId, device, now});
    return token;
}

// The end functions check only ended_at, not age. Rows older than the lifetime that were never
// ended are stamped too, and they count toward the returned number.
int endSessions(Database& db, std::int64_t userId, const std::string& device, std::int64_t now) {
    db.run("UPDATE sessions SET ended_at = ? WHERE user_id = ? AND device = ? AND ended_at IS NULL",
           {now, userId, device});
    return db.changes();
}

int endOtherSessions(Database& db, std::int64_t userId, const std::string& keptDevice, std::int64_t now) {
    db.run("UPDATE sessions SET ended_at = ? WHERE user_id = ? AND device <> ? AND ended_at IS NULL",
           {now, userId, keptDevice});
    return db.changes();
}

int endAllSessions(Database& db, std::int64_t userId, std::int64_t now) {
    db.run("UPDATE sessions SET ended_at = ? WHERE user_id = ? AND ended_at IS NULL", {now, userId});
    return db.changes();
}

// An empty token answers nothing without a query. The test is created_at > cutoff, so a session
// exactly 30 days old is no longer live.
std::optional<std::int64_t> userForSession(Database& db, const std::string& token, std::int64_t now) {
    if (token.empty()) return std::nullopt;
    return db.queryInteger(live("SELECT user_id FROM sessions WHERE token = ? AND "),
                           {token, now - kSessionLifetime});
}

bool hasLiveSession(Database& db, std::int64_t userId, const std::string& device, std::int64_t now) {
    return db.queryInteger(live("SELECT COUNT(*) FROM sessions WHERE user_id = ? AND device = ? AND "),
                           {userId, device, now - kSessionLifetime})
               .value_or(0) > 0;
}

// A uid that parseId rejects answers nothing. The "uuid" parameter is used as the device, so a
// missing one is looked up as whatever param returns for it.
std::optional<std::int64_t> signedInAccount(const ApiRequest& request, ServiceContext& ctx) {
    auto uid = parseId(request.param("uid"));
    if (!uid || !hasLiveSession(ctx.db, *uid, request.param("uuid"), ctx.clock.nowSeconds())) return std::nullopt;
    return uid;
}

}  // namespace services
