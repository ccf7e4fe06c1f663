#include "services/write_transaction.h"

#include "services/html.h"
#include "services/log_areas.h"

namespace services {
namespace {

constexpr const char* kBusyMessage = "服务繁忙，请稍后再试";

}  // namespace

WriteTransaction::WriteTransaction(Database& db, std::string what)
    : db_(db), what_(std::move(what)), failuresBefore_(db.failureCount()) {
    // One transaction at a time: a nested one would take over the outer's writes.
    std::string error;
    if (db_.inTransaction()) {
        platform::log::warning(log_areas::services, what_ + ": a transaction is already open; nothing is written");
    } else if (!db_.execute("BEGIN", &error)) {
        platform::log::warning(log_areas::services,
                               what_ + ": cannot begin a transaction (" + error + "); nothing is written");
    } else {
        open_ = true;
    }
}

WriteTransaction::~WriteTransaction() {
    if (open_) rollBack("not committed");
}

bool WriteTransaction::commit() {
    if (!open_) return false;
    if (db_.failureCount() != failuresBefore_) {
        rollBack("a statement failed");
        return false;
    }
    std::string error;
    if (!db_.execute("COMMIT", &error)) {
        rollBack("the commit failed: " + error);
        return false;
    }
    open_ = false;
    return true;
}

void WriteTransaction::rollBack(const std::string& why) {
    open_ = false;
    std::string error;
    // A failed commit may have ended the transaction already (SQLite rolls
    // back on some errors itself); then there is nothing left to undo.
    if (db_.inTransaction() && !db_.execute("ROLLBACK", &error)) {
        platform::log::error(log_areas::services, what_ + ": " + why + ", and the rollback failed too (" + error + ")");
        return;
    }
    platform::log::warning(log_areas::services, what_ + ": " + why + "; its writes are rolled back");
}

Reply notCommitted(bool page) {
    if (page) return htmlReply(html::page(kBusyMessage, "<p>" + std::string(kBusyMessage) + "</p>"), 503);
    return failure(code::kUnavailable, kBusyMessage);
}

Reply committedOr(WriteTransaction& writes, Reply reply, bool page) {
    if (writes.commit()) return reply;
    // A handler that saw its write fail has said so in its own words.
    if (!page && reply.code == code::kUnavailable) return reply;
    return notCommitted(page);
}

}  // namespace services
