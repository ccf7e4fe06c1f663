#pragma once
// The state every endpoint works on. The dispatcher holds `mutex` while an
// endpoint runs, so endpoints use the database without locking themselves;
// the few that hash passwords take it themselves around their database work,
// and endpoints that only read share it (the database connection serialises
// their single calls itself).

#include <mutex>
#include <shared_mutex>
#include <optional>
#include <string>

#include "services/database.h"
#include "services/kept_replies.h"
#include "services/service_clock.h"
#include "services/settings.h"

namespace services {

struct ServiceContext {
    explicit ServiceContext(Database database) : db(std::move(database)) {}

    std::shared_mutex mutex;
    Database db;
    ServiceClock clock;
    ServiceKeys keys;
    std::string accountBase;  // "http://127.0.0.1:port", no trailing slash
    std::string contentBase;
    // The SMS code every request gets; a random six-digit code when empty.
    std::string fixedSmsCode;
    // A reward the share call-back answers instead of the ledger's, in cents.
    std::optional<std::int64_t> forcedShareRewardCents;
    // Pages of the feed as last written, while the database is unchanged.
    KeptReplies keptReplies;
};

}  // namespace services
