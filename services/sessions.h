#pragma once
// Login sessions. Each login opens one, bound to the account and to the
// device identifier the login came from; its token is the web login value
// ("baseinfo" of the login reply, the "vorn_baseinfo" cookie of pages).
// A session ends at logout, when the account's password changes and
// thirty days after it opened.

#include <cstdint>
#include <optional>
#include <string>

#include "services/api_request.h"
#include "services/database.h"
#include "services/service_context.h"

namespace services {

inline constexpr std::int64_t kSessionLifetime = 30 * 86400;

// The new session's token.
std::string openSession(Database& db, std::int64_t userId, const std::string& device, std::int64_t now);

// Ends the live sessions of the account on that device; answers how many.
int endSessions(Database& db, std::int64_t userId, const std::string& device, std::int64_t now);
// Ends the live sessions of the account on every other device (after a password change).
int endOtherSessions(Database& db, std::int64_t userId, const std::string& keptDevice, std::int64_t now);
// Ends every live session of the account (after a password reset).
int endAllSessions(Database& db, std::int64_t userId, std::int64_t now);

// The account of a live session token.
std::optional<std::int64_t> userForSession(Database& db, const std::string& token, std::int64_t now);
// Whether the account has a live session on that device.
bool hasLiveSession(Database& db, std::int64_t userId, const std::string& device, std::int64_t now);

// The account of the request's "uid" when it has a live session on the
// request's device ("uuid").
std::optional<std::int64_t> signedInAccount(const ApiRequest& request, ServiceContext& ctx);

}  // namespace services
