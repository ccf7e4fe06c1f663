#pragma once
// The message history of each account in "message.db" (Documents): stores
// what the new-message fetch and the chat hand over, raises the unread flags
// and the "me" tab's red dot, shows system messages at once as an alert, and
// reads the lists of the notification list and the two chats.
//
// A message is answered as stored only once its row is committed: a store
// is one transaction, committed (and the unread flags archived) before the
// answer, so a process that ends right after the answer keeps the row and
// its flag. A reply of many messages is stored as one batch: one commit and
// one archive write for all of them. The connection stays open for the rest
// of the main loop's turn (later stores and reads use it) and is closed when
// the turn's work is done (a task queued behind it), the flags archived
// again then so that a change made later in the turn reaches the archive.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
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

    // Stores one message; true when the row was written and committed, or
    // when it is a system message already stored (then nothing else happens).
    bool addNotificationModel(const NotificationModel& message);
    // Stores the messages in order, each as addNotificationModel does, in
    // one transaction: the answer of each, given after the commit (a failed
    // commit answers false for every row it held). A missing message is
    // answered false.
    std::vector<bool> addNotificationModels(const std::vector<std::shared_ptr<NotificationModel>>& messages);
    // Stores messages the services delivered for `accountId` after it
    // logged out (another account, or nobody, is logged in now): in that
    // account's tables, in order, in one transaction, with no alert, no
    // unread flag and no red dot. The account finds them at its next login.
    std::vector<bool> keepNotificationModelsOfAccount(const std::string& accountId,
                                                      const std::vector<std::shared_ptr<NotificationModel>>& messages);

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

    // Archives the flags and closes the connection now instead of at the
    // end of the turn.
    void finishTurn();

private:
    class AlertDelegate;
    MessageDataBaseManager();
    void alertViewClickedButton(platform::AlertView& alert, long buttonIndex);
    // The open database with the account's tables, or nullptr (logged).
    MessageDatabase* databaseForAccount(const std::string& accountId);
    void scheduleFinish();
    // Whether storing tells the person: the logged-in account's messages
    // raise the unread flags and show system messages; another account's are
    // only kept.
    enum class Announce { Yes, No };
    std::vector<bool> storeBatch(const std::string& accountId, std::span<const NotificationModel* const> messages,
                                 Announce announce);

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
