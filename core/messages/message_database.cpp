#include "core/messages/message_database.h"

#include <functional>
#include <map>

namespace pelvar {

namespace {

std::string createStatement(MessageTable table, const std::string& accountId) {
    return "CREATE TABLE IF NOT EXISTS " + quotedMessageTableName(table, accountId) +
           "(id TEXT, uid TEXT, type TEXT, msgtype TEXT, title TEXT, content TEXT, link_url TEXT, addtime TEXT, "
           "footer TEXT, img_url TEXT, isMe Integer, ispicture Integer, ImagePath TEXT)";
}

std::string insertStatement(MessageTable table, const std::string& accountId) {
    return "INSERT INTO " + quotedMessageTableName(table, accountId) +
           " (id, uid,type,msgtype,title,content,link_url,addtime,footer,img_url,isMe,ispicture,ImagePath) VALUES "
           "(?,?,?,?,?,?,?,?,?,?,?,?,?)";
}

using TextField = std::optional<std::string> NotificationModel::*;
using IntegerField = std::int64_t NotificationModel::*;

const std::map<std::string, TextField, std::less<>>& textColumns() {
    static const std::map<std::string, TextField, std::less<>> columns = {
        {"id", &NotificationModel::id},           {"uid", &NotificationModel::uid},
        {"type", &NotificationModel::type},       {"msgtype", &NotificationModel::msgtype},
        {"title", &NotificationModel::title},     {"content", &NotificationModel::content},
        {"link_url", &NotificationModel::link_url}, {"addtime", &NotificationModel::addtime},
        {"footer", &NotificationModel::footer},   {"img_url", &NotificationModel::img_url},
        {"ImagePath", &NotificationModel::ImagePath},
    };
    return columns;
}

const std::map<std::string, IntegerField, std::less<>>& integerColumns() {
    static const std::map<std::string, IntegerField, std::less<>> columns = {
        {"isMe", &NotificationModel::isMe},
        {"ispicture", &NotificationModel::ispicture},
    };
    return columns;
}

}  // namespace

std::unique_ptr<MessageDatabase> MessageDatabase::open(const std::filesystem::path& path, std::string& error) {
    auto connection = SqliteConnection::open(path, error);
    if (!connection) return nullptr;
    return std::unique_ptr<MessageDatabase>(new MessageDatabase(std::move(connection)));
}

bool MessageDatabase::ensureTables(const std::string& accountId) {
    if (!isUsableAccountId(accountId)) return false;
    if (accountsWithTables_.contains(accountId)) return true;
    for (const auto table : {MessageTable::Message, MessageTable::Chat, MessageTable::Feedback}) {
        if (!connection_->execute(createStatement(table, accountId))) return false;
    }
    accountsWithTables_.insert(accountId);
    return true;
}

std::optional<bool> MessageDatabase::containsMessageId(const std::string& accountId,
                                                       const std::optional<std::string>& id) {
    if (!id) return false;
    auto* statement =
        connection_->prepare("SELECT * FROM " + quotedMessageTableName(MessageTable::Message, accountId) + " WHERE id = ?");
    if (!statement || !statement->bindText(1, *id)) return std::nullopt;
    const auto step = statement->step();
    statement->reset();
    if (step == SqliteStatement::Step::Error) return std::nullopt;
    return step == SqliteStatement::Step::Row;
}

bool MessageDatabase::insert(MessageTable table, const std::string& accountId, const NotificationModel& message) {
    auto* statement = connection_->prepare(insertStatement(table, accountId));
    if (!statement) return false;
    const auto text = [](const std::optional<std::string>& value) -> std::string_view {
        return value ? std::string_view(*value) : std::string_view();
    };
    const bool bound = statement->bindText(1, text(message.id)) && statement->bindText(2, text(message.uid)) &&
                       statement->bindText(3, text(message.type)) && statement->bindText(4, text(message.msgtype)) &&
                       statement->bindText(5, text(message.title)) && statement->bindText(6, text(message.content)) &&
                       statement->bindText(7, text(message.link_url)) &&
                       statement->bindText(8, text(message.addtime)) && statement->bindText(9, text(message.footer)) &&
                       statement->bindText(10, text(message.img_url)) && statement->bindInteger(11, message.isMe) &&
                       statement->bindInteger(12, message.ispicture) &&
                       statement->bindText(13, text(message.ImagePath));
    const bool written = bound && statement->step() == SqliteStatement::Step::Done;
    statement->reset();
    return written;
}

std::optional<std::vector<NotificationModel>> MessageDatabase::read(MessageTable table, const std::string& accountId,
                                                                    bool onlyNotifications) {
    std::string sql = "SELECT * FROM " + quotedMessageTableName(table, accountId);
    if (onlyNotifications) sql += " where type='message'";
    auto* statement = connection_->prepare(sql);
    if (!statement) return std::nullopt;

    const int columns = statement->columnCount();
    std::vector<TextField> textField(static_cast<std::size_t>(columns), nullptr);
    std::vector<IntegerField> integerField(static_cast<std::size_t>(columns), nullptr);
    for (int i = 0; i < columns; ++i) {
        const auto name = statement->columnName(i);
        if (auto found = textColumns().find(name); found != textColumns().end()) textField[static_cast<std::size_t>(i)] = found->second;
        if (auto found = integerColumns().find(name); found != integerColumns().end())
            integerField[static_cast<std::size_t>(i)] = found->second;
    }

    std::vector<NotificationModel> rows;
    for (;;) {
        const auto step = statement->step();
        if (step == SqliteStatement::Step::Done) break;
        if (step == SqliteStatement::Step::Error) {
            statement->reset();
            return std::nullopt;
        }
        NotificationModel row;
        for (int i = 0; i < columns; ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (textField[index] && !statement->columnIsNull(i)) row.*textField[index] = statement->columnText(i);
            if (integerField[index]) row.*integerField[index] = statement->columnInteger(i);
        }
        rows.push_back(std::move(row));
    }
    statement->reset();
    return rows;
}

bool MessageDatabase::beginTransaction() { return connection_->inTransaction() || connection_->begin(); }

bool MessageDatabase::commit() {
    if (!connection_->inTransaction()) return true;
    if (connection_->commit()) return true;
    connection_->rollback();
    return false;
}

}  // namespace pelvar
