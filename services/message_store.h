#pragma once
// Messages waiting for an account. Each is delivered once by the
// new-message endpoint; a system message may be queued again under the
// same id (the application drops such a repeat itself).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "services/database.h"

namespace services {

struct MessageSpec {
    std::optional<std::string> id;  // a new id when absent
    std::int64_t userId = 0;
    std::string type = "message";   // "message", "system", "service" or "feedback"
    std::string msgtype = "txt";    // "txt", "thumb" or another kind (a big image)
    std::string title;
    std::string content;
    std::string linkUrl;
    std::optional<std::int64_t> addtime;  // now when absent
    std::optional<std::string> footer;    // no "footer" key when absent
    std::string imgUrl;
    std::int64_t ispicture = 0;
};

bool isKnownMessageType(const std::string& type);

// Queues a message; answers its id, or nothing when the type is unknown or
// the account does not exist.
std::optional<std::string> queueMessage(Database& db, const MessageSpec& message, std::int64_t now);

// The account's undelivered messages in queue order, as reply elements,
// marked delivered.
nlohmann::json deliverMessages(Database& db, std::int64_t userId, std::int64_t now);

// How many messages wait for the account.
std::int64_t pendingMessageCount(Database& db, std::int64_t userId);

}  // namespace services
