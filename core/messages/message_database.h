#pragma once
// The message history in "message.db": three tables per account, rows kept in
// the order they were written, nothing ever updated or deleted.

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/messages/message_tables.h"
#include "core/messages/sqlite_connection.h"
#include "core/models/notification_model.h"
#include "platform/base/value.h"

namespace pelvar {

class MessageDatabase {
public:
    // Opens the database file; nothing when it cannot be opened (`error` says why).
    static std::unique_ptr<MessageDatabase> open(const std::filesystem::path& path, std::string& error);

    const std::filesystem::path& path() const { return connection_->path(); }

    // Makes sure the account's Message, Chat and Feedback tables exist, in that
    // order, stopping at the first failure. The account must be usable
    // (isUsableAccountId); each account is done once per connection.
    bool ensureTables(const std::string& accountId);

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

    // A transaction spanning several writes; commit() ends it.
    bool beginTransaction();
    bool commit();
    bool inTransaction() const { return connection_->inTransaction(); }

    std::string lastError() const { return connection_->lastError(); }

private:
    explicit MessageDatabase(std::unique_ptr<SqliteConnection> connection) : connection_(std::move(connection)) {}
    std::unique_ptr<SqliteConnection> connection_;
    std::set<std::string> accountsWithTables_;
};

}  // namespace pelvar
