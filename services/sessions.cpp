#include "services/sessions.h"

#include "services/digest.h"

namespace services {

std::string openSession(Database& db, std::int64_t userId, const std::string& device, std::int64_t now) {
    std::string token = digest::randomHex(16);
    db.run("INSERT INTO sessions (token, user_id, device, created_at) VALUES (?, ?, ?, ?)",
           {token, userId, device, now});
    return token;
}

int endSessions(Database& db, std::int64_t userId, const std::string& device, std::int64_t now) {
    db.run("UPDATE sessions SET ended_at = ? WHERE user_id = ? AND device = ? AND ended_at IS NULL",
           {now, userId, device});
    return db.changes();
}

int endAllSessions(Database& db, std::int64_t userId, std::int64_t now) {
    db.run("UPDATE sessions SET ended_at = ? WHERE user_id = ? AND ended_at IS NULL", {now, userId});
    return db.changes();
}

std::optional<std::int64_t> userForSession(Database& db, const std::string& token) {
    if (token.empty()) return std::nullopt;
    return db.queryInteger("SELECT user_id FROM sessions WHERE token = ? AND ended_at IS NULL", {token});
}

bool hasLiveSession(Database& db, std::int64_t userId, const std::string& device) {
    return db.queryInteger("SELECT COUNT(*) FROM sessions WHERE user_id = ? AND device = ? AND ended_at IS NULL",
                           {userId, device})
               .value_or(0) > 0;
}

}  // namespace services
