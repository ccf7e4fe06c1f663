#pragma once
// The message history in "message.db": three tables per account, rows kept in
// the order they were written, nothing ever updated or deleted.

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/messages/message_tables.h"
#include "core/models/notification_model.h"
#include "platform/base/value.h"
#include "platform/foundation/sqlite_database.h"

namespace pelvar {

class MessageDatabase {
public:
    // Opens the database file; nothing when it cannot be opened (`error` says
    // why). A file that holds no database (random bytes, zeros) is moved
    // aside as "message.db.unreadable" (numbered, never replacing an earlier
    // one) and a new database is started in its place.
    static std::unique_ptr<MessageDatabase> open(const std::filesystem::path& path, std::string& error);

    const std::filesystem::path& path() const { return path_; }

    // Makes sure the account's Message, Chat and Feedback tables exist, in that
    // order, stopping at the first failure. The account must be usable
    // (isUsableAccountId); each account is done once per connection.
    bool ensureTables(const std::string& accountId);

    // The operations below need the account's tables made by ensureTables on
    // this connection; they fail otherwise.

    // Whether the account's Message table holds a row with this id;
    // nothing when the lookup fails. A message without an id matches nothing.
    std::optional<bool> containsMessageId(const std::string& accountId, const platform::Value& id);

    // Appends the message's thirteen columns to the table; a text field
    // without a value, or holding something other than text, is written as
    // the empty text.
    bool insert(MessageTable table, const std::string& accountId, const NotificationModel& message);

    // Every row of the table in the order written; with `onlyNotifications`
    // only the rows of type "message". Text columns come back as texts (a
    // NULL as no value), isMe and ispicture as integers. Nothing when the
    // read fails.
    std::optional<std::vector<std::shared_ptr<NotificationModel>>> read(MessageTable table, const std::string& accountId,
                                                       bool onlyNotifications);

    // A transaction spanning several writes; commit() ends it. A commit
    // that fails rolls the transaction back (and is false).
    bool beginTransaction();
    bool commit();
    bool inTransaction() const { return db_.inTransaction(); }

    std::string lastError() const { return tablesError_.empty() ? db_.lastError() : tablesError_; }

private:
    // The statements of one account's tables (each prepared once, then
    // kept by the connection for its SQL).
    struct AccountStatements {
        std::array<std::string, 3> insert;  // by MessageTable
        std::string readMessageIds;
    };
    // The ids in an account's Message table, read on the first lookup and
    // kept up to date by the inserts of this connection.
    const std::unordered_set<std::string>* messageIds(const std::string& accountId);

    MessageDatabase(platform::SqliteDatabase db, std::filesystem::path path) : db_(std::move(db)), path_(std::move(path)) {}
    // A connection in write-ahead logging; nothing when the file cannot be
    // opened, or holds no database (`noDatabase`).
    static std::unique_ptr<MessageDatabase> connect(const std::filesystem::path& path, std::string& error,
                                                    bool& noDatabase);
    const AccountStatements* statementsOf(const std::string& accountId) const;

    platform::SqliteDatabase db_;
    std::filesystem::path path_;
    // An account is listed once its tables exist on this connection.
    std::map<std::string, AccountStatements, std::less<>> accounts_;
    std::map<std::string, std::unordered_set<std::string>, std::less<>> messageIds_;
    // Why ensureTables last failed; empty after it succeeded.
    std::string tablesError_;
};

}  // namespace pelvar
