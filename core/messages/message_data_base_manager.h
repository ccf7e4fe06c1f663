#pragma once
// The message history of each account in "message.db" (Documents): stores
// what the new-message fetch and the chat hand over, raises the unread flags
// and the "me" tab's red dot, shows system messages at once as an alert, and
// reads the lists of the notification list and the two chats.
//
// Writes made during one turn of the main loop share one connection and one
// transaction; the transaction is committed, the unread flags archived and
// the connection closed when the turn's work is done (a task queued behind
// it), so a reply of many messages costs one commit and one archive write.
// Everything the store answers and posts happens at once, as each message is
// stored.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/messages/message_database.h"
#include "core/models/notification_model.h"

namespace platform {
class AlertView;
}

namespace pelvar {

class MessageDataBaseManager {
public:
    static MessageDataBaseManager& shareManager();
    // Commits what is still pending when the process ends.
    ~MessageDataBaseManager();
    MessageDataBaseManager(const MessageDataBaseManager&) = delete;
    MessageDataBaseManager& operator=(const MessageDataBaseManager&) = delete;

    // Stores one message; true when the row was written, or when it is a
    // system message already stored (then nothing else happens).
    bool addNotificationModel(const NotificationModel& message);

    // The logged-in account's lists, in the order stored; nothing (not an
    // empty list) when the database cannot be opened or nobody is logged in.
    using MessageList = std::vector<std::shared_ptr<NotificationModel>>;
    std::optional<MessageList> getMessageModels();
    std::optional<MessageList> getChatModels();
    std::optional<MessageList> getFeedbackModels();
    // "message", "chat" or "feedback"; another key gives an empty list.
    std::optional<MessageList> getModelsWithKey(const std::string& key);

    // Opens the database and makes sure the logged-in account's three tables exist.
    bool openTable();
    std::filesystem::path createFilePath() const;
    bool setUpDatabaseWithFilePath(const std::filesystem::path& path);
    bool openDb();

    // The system alert of a message, shown on a later turn of the main loop:
    // "系统消息" with the message's text and "查看" / "确定" when it has a
    // link, else only "确定". "查看" opens the link on the selected tab.
    void showSystemMessageAlert(const NotificationModel& message);

    // Links of the system alerts shown with "查看": message id -> link.
    const std::map<std::string, std::string>& tagDictionary() const { return tagDictionary_; }
    const std::filesystem::path& filePath() const { return filePath_; }

    // Commits what this turn wrote, archives the flags and closes the
    // connection now instead of at the end of the turn.
    void finishTurn();

private:
    class AlertDelegate;
    MessageDataBaseManager();
    void alertViewClickedButton(platform::AlertView& alert, long buttonIndex);
    // The open database with the account's tables, or nullptr (logged).
    MessageDatabase* databaseForAccount(const std::string& accountId);
    void scheduleFinish();

    std::unique_ptr<MessageDatabase> dataBase_;
    std::filesystem::path filePath_;
    std::map<std::string, std::string> tagDictionary_;
    // The store answers its alerts through this delegate.
    std::shared_ptr<AlertDelegate> alertDelegate_;
    // The message id of each open alert with a link.
    std::vector<std::pair<std::weak_ptr<platform::AlertView>, std::string>> alertMessageIds_;
    // Alive while the end of this turn's work is queued on the main loop.
    std::weak_ptr<void> pendingFinish_;
    bool archivePending_ = false;
};

}  // namespace pelvar
