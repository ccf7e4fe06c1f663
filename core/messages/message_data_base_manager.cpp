#include "core/messages/message_data_base_manager.h"

#include <iostream>

#include "core/global_info.h"
#include "core/messages/unread_flags.h"
#include "platform/base/instance_registry.h"
#include "platform/foundation/sandbox.h"
#include "platform/runloop/run_loop.h"

namespace pelvar {

namespace {

std::unique_ptr<MessageDataBaseManager>& instanceSlot() {
    static std::unique_ptr<MessageDataBaseManager> instance;
    return instance;
}

void logLine(const std::string& line) { std::clog << "message store: " << line << '\n'; }

}  // namespace

MessageDataBaseManager& MessageDataBaseManager::shareManager() {
    auto& slot = instanceSlot();
    if (!slot) {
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
    finishTurn();
    std::string error;
    dataBase_ = MessageDatabase::open(path, error);
    filePath_ = path;
    if (!dataBase_) {
        logLine("cannot open " + path.string() + ": " + error);
        return false;
    }
    scheduleFinish();
    return true;
}

bool MessageDataBaseManager::openDb() { return setUpDatabaseWithFilePath(createFilePath()); }

bool MessageDataBaseManager::openTable() { return databaseForAccount(messageAccountId().value_or("")) != nullptr; }

MessageDatabase* MessageDataBaseManager::databaseForAccount(const std::string& accountId) {
    if (!openDb()) return nullptr;
    if (!isUsableAccountId(accountId)) return nullptr;
    if (!dataBase_->ensureTables(accountId)) {
        logLine("cannot make the tables of account " + accountId + " in " + filePath_.string() + ": " +
                dataBase_->lastError());
        dataBase_.reset();
        return nullptr;
    }
    return dataBase_.get();
}

void MessageDataBaseManager::scheduleFinish() {
    if (!pendingFinish_.expired()) return;
    auto token = std::make_shared<int>(0);
    pendingFinish_ = token;
    platform::RunLoop::main().post([token] {
        if (auto& instance = instanceSlot()) instance->finishTurn();
    });
}

void MessageDataBaseManager::finishTurn() {
    pendingFinish_.reset();
    if (dataBase_ && !dataBase_->commit()) logLine("cannot commit to " + filePath_.string() + ": " + dataBase_->lastError());
    dataBase_.reset();
    if (archivePending_) {
        archivePending_ = false;
        archiveUnreadFlags();
    }
}

bool MessageDataBaseManager::addNotificationModel(const NotificationModel& message) {
    const auto accountId = messageAccountId();
    auto* database = databaseForAccount(accountId.value_or(""));
    if (!database) return false;

    const std::string type = message.messageType.textOr();
    if (type == "system") {
        const auto stored = database->containsMessageId(*accountId, message.id);
        if (!stored) {
            logLine("cannot look up system message: " + database->lastError());
            return false;
        }
        if (*stored) return true;
    }

    raiseUnreadFlags(type);
    // The flags reach their archive once, when this turn's writes are done.
    archivePending_ = true;
    scheduleFinish();

    const auto table = tableForMessageType(type);
    if (!table) return false;
    if (!database->beginTransaction()) {
        logLine("cannot begin a transaction: " + database->lastError());
        return false;
    }
    const bool written = database->insert(*table, *accountId, message);
    if (!written) logLine("cannot store a message: " + database->lastError());
    return written;
}

std::optional<MessageDataBaseManager::MessageList> MessageDataBaseManager::getModelsWithKey(const std::string& key) {
    const auto accountId = messageAccountId();
    auto* database = databaseForAccount(accountId.value_or(""));
    if (!database) return std::nullopt;
    std::optional<MessageDataBaseManager::MessageList> rows;
    if (key == "message") {
        rows = database->read(MessageTable::Message, *accountId, true);
    } else if (key == "chat") {
        rows = database->read(MessageTable::Chat, *accountId, false);
    } else if (key == "feedback") {
        rows = database->read(MessageTable::Feedback, *accountId, false);
    } else {
        return MessageList{};
    }
    if (!rows) logLine("cannot read the " + key + " list: " + database->lastError());
    return rows;
}

std::optional<MessageDataBaseManager::MessageList> MessageDataBaseManager::getMessageModels() {
    return getModelsWithKey("message");
}

std::optional<MessageDataBaseManager::MessageList> MessageDataBaseManager::getChatModels() { return getModelsWithKey("chat"); }

std::optional<MessageDataBaseManager::MessageList> MessageDataBaseManager::getFeedbackModels() {
    return getModelsWithKey("feedback");
}

}  // namespace pelvar
