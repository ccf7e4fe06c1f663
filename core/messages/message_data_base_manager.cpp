/*
 * Keeps one store instance in a static slot and opens the SQLite connection lazily. A task posted
 * to the main loop closes the connection at the end of the turn. storeBatch writes each batch in
 * one transaction and answers each message only after the commit decides it. When the batch raised
 * unread flags, it archives them at once and again when the turn finishes. System messages become
 * alerts on a later turn, and alert clicks come back through a delegate that looks the instance up
 * in the slot. Alerts with a link are matched to their message ids by weak pointer.
 */
#include "core/messages/message_data_base_manager.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "core/log_areas.h"
#include "core/messages/message_screens.h"
#include "core/messages/unread_flags.h"
#include "core/reply_rules.h"
#include "platform/base/instance_registry.h"
#include "platform/base/text.h"
#include "platform/foundation/sandbox.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/view_controller.h"

namespace pelvar {

namespace {

// The slot owns the only instance; the delegate and the posted tasks look it up here, so after it
// is reset they do nothing.
std::unique_ptr<MessageDataBaseManager>& instanceSlot() {
    static std::unique_ptr<MessageDataBaseManager> instance;
    return instance;
}

void logLine(const std::string& line) { platform::log::warning(log_areas::messageStore, line); }

constexpr const char* kAlertTitle = "系统消息";
constexpr const char* kOpenLinkButton = "查看";
constexpr const char* kCloseButton = "确定";

}  // namespace

class MessageDataBaseManager::AlertDelegate : public platform::AlertViewDelegate {
public:
    void alertViewClickedButton(platform::AlertView& alert, long buttonIndex) override {
        // A click is forwarded only while the instance exists; a click arriving after the teardown
        // reset the slot is dropped.
        if (auto& instance = instanceSlot()) instance->alertViewClickedButton(alert, buttonIndex);
    }
};

MessageDataBaseManager::MessageDataBaseManager() : alertDelegate_(std::make_shared<AlertDelegate>()) {}

MessageDataBaseManager::~MessageDataBaseManager() = default;

MessageDataBaseManager& MessageDataBaseManager::shareManager() {
    auto& slot = instanceSlot();
    if (!slot) {
        // A static local, so the teardown is registered once per process even if the slot is
        // emptied and refilled. The teardown finishes the turn first, archiving pending flags and
        // closing the connection, then destroys the instance.
        static const bool registered = [] {
            platform::InstanceRegistry::add([] {
                auto& instance = instanceSlot();
                if (instance) instance->finishTurn();
                instance.reset();
            });
            return true;
        }();
        (void)registered;
        slot.reset(new MessageDataBaseManager());
    }
    return *slot;
}

std::filesystem::path MessageDataBaseManager::createFilePath() const {
    return platform::Sandbox::documents() / "message.db";
}

bool MessageDataBaseManager::setUpDatabaseWithFilePath(const std::filesystem::path& path) {
    // The connection of this turn is kept while it is on the same file.
    if (dataBase_ && dataBase_->path() == path) return true;
    // Closes any connection to another file and archives pending flags. It also clears the finish
    // token, so scheduleFinish below queues a fresh task.
    finishTurn();
    std::string error;
    dataBase_ = MessageDatabase::open(path, error);
    // Set even when opening fails, so later log lines name the file that was tried.
    filePath_ = path;
    if (!dataBase_) {
        logLine("cannot open " + path.string() + ": " + error);
        return false;
    }
    scheduleFinish();
    return true;
}

bool MessageDataBaseManager::openDb() {
    // Within a turn the connection already open is the one to use.
    if (dataBase_) return true;
    return setUpDatabaseWithFilePath(createFilePath());
}

bool MessageDataBaseManager::openTable() { return databaseForAccount(messageAccountId().value_or("")) != nullptr; }

MessageDatabase* MessageDataBaseManager::databaseForAccount(const std::string& accountId) {
    if (!openDb()) return nullptr;
    // openDb runs first, so the file is opened even when the account id is refused.
    if (!isUsableAccountId(accountId)) return nullptr;
    if (!dataBase_->ensureTables(accountId)) {
        logLine("cannot make the tables of account " + accountId + " in " + filePath_.string() + ": " +
                dataBase_->lastError());
        // Dropping the connection makes the next call reopen the file through openDb.
        dataBase_.reset();
        return nullptr;
    }
    return dataBase_.get();
}

void MessageDataBaseManager::scheduleFinish() {
    // At most one finish task is queued. The token's only owner is the posted task, so the weak
    // pointer stays alive while that task is pending, and finishTurn clears it.
    if (!pendingFinish_.expired()) return;
    auto token = std::make_shared<int>(0);
    pendingFinish_ = token;
    platform::RunLoop::main().post([token] {
        // Looks the instance up instead of capturing this, so a task that runs after the teardown
        // does nothing.
        if (auto& instance = instanceSlot()) instance->finishTurn();
    });
}

void MessageDataBaseManager::finishTurn() {
    pendingFinish_.reset();
    // Every store commits before it answers: nothing is pending here.
    dataBase_.reset();
    // The second archive that storeBatch deferred runs once here.
    if (archivePending_) {
        archivePending_ = false;
        archiveUnreadFlags();
    }
}

namespace {

// Non-owning pointers, valid while the caller's vector lives; null entries stay null and
// storeBatch answers them false.
std::vector<const NotificationModel*> batchOf(const std::vector<std::shared_ptr<NotificationModel>>& messages) {
    std::vector<const NotificationModel*> batch;
    batch.reserve(messages.size());
    for (const auto& message : messages) batch.push_back(message.get());
    return batch;
}

}  // namespace

bool MessageDataBaseManager::addNotificationModel(const NotificationModel& message) {
    const NotificationModel* one[] = {&message};
    // A one-element span gives exactly one answer, and front() returns it.
    return storeBatch(messageAccountId().value_or(""), one, Announce::Yes).front();
}

std::vector<bool> MessageDataBaseManager::addNotificationModels(
    const std::vector<std::shared_ptr<NotificationModel>>& messages) {
    return storeBatch(messageAccountId().value_or(""), batchOf(messages), Announce::Yes);
}

std::vector<bool> MessageDataBaseManager::keepNotificationModelsOfAccount(
    const std::string& accountId, const std::vector<std::shared_ptr<NotificationModel>>& messages) {
    // The logged-in account's own messages are announced as always.
    if (loggedInAccountId() == accountId) return addNotificationModels(messages);
    return storeBatch(accountId, batchOf(messages), Announce::No);
}

std::vector<bool> MessageDataBaseManager::storeBatch(const std::string& accountId,
                                                     std::span<const NotificationModel* const> messages,
                                                     Announce announce) {
    // Every answer starts false. An answer turns true only after the commit, or at once for a
    // system message stored before this batch.
    std::vector<bool> answers(messages.size(), false);
    // Nothing is opened or written for an unusable account id.
    if (!isUsableAccountId(accountId) || !openDb()) return answers;
    // One transaction for the batch, the account's tables included when
    // they are made now: one commit.
    if (!dataBase_->beginTransaction()) {
        logLine("cannot begin a transaction: " + dataBase_->lastError());
        return answers;
    }
    // ensureTables sees the transaction already under way and makes the account's tables inside
    // it, without a commit of its own.
    auto* database = databaseForAccount(accountId);
    if (!database) return answers;

    // Rows written in this transaction, and system messages found stored
    // by one of them: all of these are stored only once the commit is done.
    std::vector<std::size_t> awaitingCommit;
    std::unordered_set<std::string> systemIdsOfBatch;
    bool flagsRaised = false;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (!messages[i]) continue;
        const NotificationModel& message = *messages[i];
        const std::string type = message.messageType.textOr();
        if (type == "system") {
            // A failed lookup skips the message, and its answer stays false.
            const auto stored = database->containsMessageId(accountId, message.id);
            if (!stored) {
                logLine("cannot look up system message: " + database->lastError());
                continue;
            }
            if (*stored) {
                // Take a batch holding a new system message A twice. The first copy is inserted,
                // and when it went to the Message table its id is recorded. The second copy is
                // then found stored and waits for the commit, so both are true after a commit and
                // both are false if it fails.
                if (systemIdsOfBatch.contains(message.id.textOr())) {
                    awaitingCommit.push_back(i);
                } else {
                    answers[i] = true;
                }
                continue;
            }
            // An alert appears only for a system message not already stored, and only when
            // announcing.
            if (announce == Announce::Yes) showSystemMessageAlert(message);
        }

        if (announce == Announce::Yes) {
            // Flags are raised before the table lookup, so an announced message whose type has no
            // table still raises them.
            raiseUnreadFlags(type);
            flagsRaised = true;
        }

        const auto table = tableForMessageType(type);
        // A type with no table is not stored, and its answer stays false.
        if (!table) continue;
        if (!database->insert(*table, accountId, message)) {
            logLine("cannot store a message: " + database->lastError());
            continue;
        }
        awaitingCommit.push_back(i);
        // Only Message-table rows are recorded, the same table containsMessageId searches.
        if (*table == MessageTable::Message) systemIdsOfBatch.insert(message.id.textOr());
    }

    // The one commit decides every row written in the batch at once.
    if (database->commit()) {
        for (std::size_t i : awaitingCommit) answers[i] = true;
    } else {
        logLine("cannot commit " + std::to_string(awaitingCommit.size()) + " message(s) to " + filePath_.string() + ": " +
                database->lastError());
    }
    if (flagsRaised) {
        // On disk before the answer; once more at the end of the turn, for
        // a change made to the flags later in it.
        archiveUnreadFlags();
        archivePending_ = true;
        scheduleFinish();
    }
    return answers;
}

std::optional<MessageDataBaseManager::MessageList> MessageDataBaseManager::getModelsWithKey(const std::string& key) {
    const auto accountId = messageAccountId();
    // Rows are read only after databaseForAccount accepted the account and opened its tables.
    auto* database = databaseForAccount(accountId.value_or(""));
    if (!database) return std::nullopt;
    std::optional<MessageList> rows;
    if (key == "message") {
        // The Message table is filtered to rows of type 'message'; the chat and feedback tables
        // are read whole.
        rows = database->read(MessageTable::Message, *accountId, true);
    } else if (key == "chat") {
        rows = database->read(MessageTable::Chat, *accountId, false);
    } else if (key == "feedback") {
        rows = database->read(MessageTable::Feedback, *accountId, false);
    } else {
        // An unknown key still opens the database, then gives an empty list rather than nothing.
        return MessageList{};
    }
    if (!rows) logLine("cannot read the " + key + " list: " + database->lastError());
    return rows;
}

std::optional<MessageDataBaseManager::MessageList> MessageDataBaseManager::getMessageModels() {
    return getModelsWithKey("message");
}

std::optional<MessageDataBaseManager::MessageList> MessageDataBaseManager::getChatModels() {
    return getModelsWithKey("chat");
}

std::optional<MessageDataBaseManager::MessageList> MessageDataBaseManager::getFeedbackModels() {
    return getModelsWithKey("feedback");
}

void MessageDataBaseManager::showSystemMessageAlert(const NotificationModel& message) {
    const std::string id = message.id.textOr();
    const std::string content = message.content.textOr();
    const bool linked = message.hasLink();
    const std::string link = message.link_url.textOr();
    // The fields are copied into the task, because the alert is built on a later turn and the
    // message reference need not last that long.
    platform::RunLoop::main().post([id, content, linked, link] {
        auto& store = shareManager();
        std::vector<std::string> buttons = linked ? std::vector<std::string>{kOpenLinkButton, kCloseButton}
                                                  : std::vector<std::string>{kCloseButton};
        auto alert = std::make_shared<platform::AlertView>(kAlertTitle, content, store.alertDelegate_, std::nullopt,
                                                           std::move(buttons));
        if (linked) {
            // The id's leading integer is clamped into the int range, so a larger number saturates
            // instead of wrapping.
            alert->setTag(static_cast<int>(std::clamp<std::int64_t>(platform::leadingInteger(id), INT_MIN, INT_MAX)));
            // The link is kept under the message's id and found again through
            // the alert itself, whatever number its tag makes of the id.
            store.tagDictionary_[id] = link;
            // Entries of alerts already destroyed are pruned first; the weak pointers do not keep
            // alerts alive.
            std::erase_if(store.alertMessageIds_, [](const auto& entry) { return entry.first.expired(); });
            store.alertMessageIds_.emplace_back(alert, id);
        }
        alert->show();
    });
}

void MessageDataBaseManager::alertViewClickedButton(platform::AlertView& alert, long buttonIndex) {
    // The alert is matched by address. Its entry is erased whichever button was pressed, so a
    // repeated click finds nothing.
    const auto found = std::find_if(alertMessageIds_.begin(), alertMessageIds_.end(),
                                    [&alert](const auto& entry) { return entry.first.lock().get() == &alert; });
    if (found == alertMessageIds_.end()) return;
    const std::string id = found->second;
    alertMessageIds_.erase(found);
    const auto& titles = alert.buttonTitles();
    if (buttonIndex < 0 || static_cast<std::size_t>(buttonIndex) >= titles.size()) return;
    // Matching on the title rather than the index covers both layouts, since "查看" exists only on
    // linked alerts.
    if (titles[static_cast<std::size_t>(buttonIndex)] != kOpenLinkButton) return;
    const auto link = tagDictionary_.find(id);
    // An id without a stored link passes an empty string to makeLinkScreen.
    auto screen = makeLinkScreen(link != tagDictionary_.end() ? link->second : std::string());
    screen->setHidesBottomBarWhenPushed(true);
    pushMessageScreen(screen);
}

}  // namespace pelvar
