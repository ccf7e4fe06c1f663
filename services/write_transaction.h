#pragma once
// The writes of one request, or of one call of the control side, as one
// transaction: all of them stay, or none does. A transaction in which a
// statement failed is rolled back instead of committed, and so is one whose
// COMMIT fails (a full disk, a constraint checked at the commit); either is
// logged as a warning, and the request answers a failure (notCommitted).

#include <cstdint>
#include <mutex>
#include <string>

#include "services/database.h"
#include "services/reply.h"
#include "services/service_context.h"

namespace services {

class WriteTransaction {
public:
    // Begins the transaction; `what` names the writes in the log (the path).
    WriteTransaction(Database& db, std::string what);
    // Rolls back what was not committed.
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Commits. False when nothing of the transaction stays: it could not
    // begin, a statement in it failed, or the commit failed.
    [[nodiscard]] bool commit();

private:
    void rollBack(const std::string& why);

    Database& db_;
    std::string what_;
    bool open_ = false;
    std::int64_t failuresBefore_ = 0;
};

// The answer to a request whose writes did not commit: the envelope with
// the code the application shows as a fault of the services, or for a page
// an HTTP 503.
Reply notCommitted(bool page = false);

// `reply` when the transaction commits, else notCommitted (or `reply`
// when it is such a failure already, in the handler's words).
Reply committedOr(WriteTransaction& writes, Reply reply, bool page = false);

// Runs `write` holding the services' lock, in one transaction, for the
// handlers that take the lock themselves after their slow work: the reply
// of `write` when what it wrote commits, else notCommitted.
template <typename Write>
Reply writeUnderLock(ServiceContext& ctx, const std::string& what, Write write) {
    std::lock_guard lock(ctx.mutex);
    WriteTransaction writes(ctx.db, what);
    return committedOr(writes, write());
}

}  // namespace services
