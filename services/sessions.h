#pragma once
// Login sessions. Each login opens one, bound to the account and to the
// device identifier the login came from; its token is the web login value
// ("baseinfo" of the login reply, the "vorn_baseinfo" cookie of pages).

#include <cstdint>
#include <optional>
#include <string>

#include "services/database.h"

namespace services {

// The new session's token.
std::string openSession(Database& db, std::int64_t userId, const std::string& device, std::int64_t now);

// Ends the live sessions of the account on that device; answers how many.
int endSessions(Database& db, std::int64_t userId, const std::string& device, std::int64_t now);
// Ends every live session of the account (after a password reset).
int endAllSessions(Database& db, std::int64_t userId, std::int64_t now);

// The account of a live session token.
std::optional<std::int64_t> userForSession(Database& db, const std::string& token);
// Whether the account has a live session on that device.
bool hasLiveSession(Database& db, std::int64_t userId, const std::string& device);

}  // namespace services
