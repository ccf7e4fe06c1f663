#include "core/messages/message_database.h"

#include <array>
#include <string_view>

#include "core/log_areas.h"
#include "platform/foundation/file_io.h"

namespace pelvar {

namespace {

// The columns of every message table, in table order: the first thirteen
// fields of the message record.
constexpr std::array<const char*, 13> kColumns = {"id",       "uid",     "type",   "msgtype", "title",
                                                  "content",  "link_url", "addtime", "footer", "img_url",
                                                  "isMe",     "ispicture", "ImagePath"};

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

const platform::Field* messageField(const std::string& column) { return NotificationModel::type().field(column); }

// The record's fields of the thirteen columns, in column order.
const std::array<const platform::Field*, kColumns.size()>& columnFields() {
    static const auto fields = [] {
        std::array<const platform::Field*, kColumns.size()> out{};
        for (std::size_t i = 0; i < kColumns.size(); ++i) out[i] = messageField(kColumns[i]);
        return out;
    }();
    return fields;
}

std::size_t tableIndex(MessageTable table) { return static_cast<std::size_t>(table); }

// The files SQLite keeps beside a database.
constexpr const char* kCompanionFiles[] = {"-wal", "-journal"};

// Whether the file has bytes but does not begin as every SQLite database
// does ("SQLite format 3" and a zero byte). A missing or empty file is a
// new database.
bool beginsWithoutTheHeader(const std::filesystem::path& path) {
    static constexpr std::string_view kHeader{"SQLite format 3", 16};  // with its zero byte
    const auto start = platform::readFileStart(path, kHeader.size());
    if (!start || start->empty()) return false;
    return std::string_view(reinterpret_cast<const char*>(start->data()), start->size()) != kHeader;
}

}  // namespace

std::unique_ptr<MessageDatabase> MessageDatabase::open(const std::filesystem::path& path, std::string& error) {
    // Told before SQLite opens the file, which would replay or delete a log
    // beside it; what SQLite refuses on reading the header is told after.
    bool noDatabase = beginsWithoutTheHeader(path);
    if (!noDatabase) {
        auto database = connect(path, error, noDatabase);
        if (!noDatabase) return database;
    }
    // Random bytes, zeros or another kind of file in its place: nothing
    // could ever be stored or read there again. It is kept beside, with the
    // log or journal that SQLite would otherwise delete or replay beside a
    // new file of that name, and a new database is started.
    for (const char* companion : kCompanionFiles) {
        std::filesystem::path file = path;
        file += companion;
        if (!platform::setAsideUnreadable(file, log_areas::messageStore)) return nullptr;
    }
    if (!platform::setAsideUnreadable(path, log_areas::messageStore)) return nullptr;
    return connect(path, error, noDatabase);
}

std::unique_ptr<MessageDatabase> MessageDatabase::connect(const std::filesystem::path& path, std::string& error,
                                                          bool& noDatabase) {
    noDatabase = false;
    std::error_code sizeError;
    const bool newFile = !std::filesystem::exists(path, sizeError) || std::filesystem::file_size(path, sizeError) == 0;
    auto db = platform::SqliteDatabase::open(path, {}, &error);
    if (!db) return nullptr;
    // Write-ahead logging: a commit is one flush of the log, not four of a
    // rollback journal, the database file and its folder. Every commit is
    // still flushed before it returns (synchronous FULL), so a row answered
    // as stored survives a power loss. A new, empty file holds nothing to
    // lose: it is switched to the log without flushing. Switching reads the
    // file's header, which tells a file that holds no database.
    if (newFile) db->execute("PRAGMA synchronous=OFF");
    std::string why;
    if (!db->execute("PRAGMA journal_mode=WAL", &why) && db->lastFailureFoundNoDatabase()) {
        error = why;
        noDatabase = true;
        return nullptr;
    }
    db->execute("PRAGMA synchronous=FULL");
    return std::unique_ptr<MessageDatabase>(new MessageDatabase(std::move(*db), path));
}

bool MessageDatabase::ensureTables(const std::string& accountId) {
    if (!isUsableAccountId(accountId)) return false;
    if (accounts_.contains(accountId)) return true;
    constexpr MessageTable kTables[] = {MessageTable::Message, MessageTable::Chat, MessageTable::Feedback};
    // The three tables are made in one transaction (one commit), unless a
    // transaction is already under way.
    const bool ownTransaction = !db_.inTransaction();
    // What failed is kept for lastError(): the rollback after it clears the connection's error.
    auto fail = [&] {
        tablesError_ = db_.lastError();
        if (ownTransaction && db_.inTransaction()) db_.execute("ROLLBACK");
        return false;
    };
    tablesError_.clear();
    if (ownTransaction && !db_.execute("BEGIN")) return fail();
    for (const auto table : kTables) {
        if (!db_.execute(createStatement(table, accountId))) return fail();
    }
    if (ownTransaction && !db_.execute("COMMIT")) return fail();
    AccountStatements statements;
    for (const auto table : kTables) statements.insert[tableIndex(table)] = insertStatement(table, accountId);
    statements.readMessageIds = "SELECT id FROM " + quotedMessageTableName(MessageTable::Message, accountId);
    for (const auto& sql : statements.insert) {
        if (!db_.prepare(sql).ok()) return false;
    }
    if (!db_.prepare(statements.readMessageIds).ok()) return false;
    accounts_.emplace(accountId, statements);
    return true;
}

const MessageDatabase::AccountStatements* MessageDatabase::statementsOf(const std::string& accountId) const {
    const auto found = accounts_.find(accountId);
    return found == accounts_.end() ? nullptr : &found->second;
}

const std::unordered_set<std::string>* MessageDatabase::messageIds(const std::string& accountId) {
    if (const auto found = messageIds_.find(accountId); found != messageIds_.end()) return &found->second;
    const auto* statements = statementsOf(accountId);
    if (!statements) return nullptr;
    auto statement = db_.prepare(statements->readMessageIds);
    std::unordered_set<std::string> ids;
    while (statement.step()) {
        // A NULL id matches no id, as in an SQL comparison.
        if (!statement.isNull(0)) ids.insert(statement.text(0));
    }
    if (!statement.ok()) return nullptr;
    return &messageIds_.emplace(accountId, std::move(ids)).first->second;
}

std::optional<bool> MessageDatabase::containsMessageId(const std::string& accountId, const platform::Value& id) {
    if (id.isNull()) return false;
    const auto* ids = messageIds(accountId);
    if (!ids) return std::nullopt;
    return ids->contains(id.textOr());
}

bool MessageDatabase::insert(MessageTable table, const std::string& accountId, const NotificationModel& message) {
    const auto* statements = statementsOf(accountId);
    if (!statements) return false;
    std::vector<platform::SqlValue> values;
    values.reserve(kColumns.size());
    for (const auto* field : columnFields()) {
        if (field->kind == platform::FieldKind::Integer) {
            values.emplace_back(static_cast<std::int64_t>(field->access->get(message).integer().value_or(0)));
        } else {
            values.emplace_back(field->access->valueIn(message)->textOr());
        }
    }
    const bool written = db_.run(statements->insert[tableIndex(table)], values);
    if (written && table == MessageTable::Message) {
        if (auto known = messageIds_.find(accountId); known != messageIds_.end()) {
            known->second.insert(message.id.textOr());
        }
    }
    return written;
}

std::optional<std::vector<std::shared_ptr<NotificationModel>>> MessageDatabase::read(MessageTable table,
                                                                                     const std::string& accountId,
                                                                                     bool onlyNotifications) {
    std::string sql = "SELECT * FROM " + quotedMessageTableName(table, accountId);
    if (onlyNotifications) sql += " where type='message'";
    auto statement = db_.prepare(sql);
    if (!statement.ok()) return std::nullopt;

    std::vector<const platform::Field*> fields;
    for (int i = 0; i < statement.columnCount(); ++i) fields.push_back(messageField(statement.columnName(i)));

    std::vector<std::shared_ptr<NotificationModel>> rows;
    while (statement.step()) {
        auto row = std::make_shared<NotificationModel>();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const auto* field = fields[i];
            const int column = static_cast<int>(i);
            if (!field || statement.isNull(column)) continue;
            if (field->kind == platform::FieldKind::Integer) {
                field->access->set(*row, platform::Value(static_cast<long long>(statement.integer(column))));
            } else if (field->kind == platform::FieldKind::Text) {
                field->access->set(*row, platform::Value(statement.text(column)));
            }
        }
        rows.push_back(std::move(row));
    }
    if (!statement.ok()) return std::nullopt;
    return rows;
}

bool MessageDatabase::beginTransaction() { return db_.inTransaction() || db_.execute("BEGIN"); }

bool MessageDatabase::commit() {
    if (!db_.inTransaction()) return true;
    if (db_.execute("COMMIT")) return true;
    if (db_.inTransaction()) db_.execute("ROLLBACK");
    // The ids noted by the rolled-back inserts are not in the table.
    messageIds_.clear();
    return false;
}

}  // namespace pelvar
