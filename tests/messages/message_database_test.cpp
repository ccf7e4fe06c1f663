/*
 * Tests MessageDatabase and the table-name helpers directly, with no application around them. The
 * helpers cover which account ids are usable and which table a message type maps to. ensureTables
 * creates an account's tables, and insert, read and containsMessageId then work on those tables.
 * Other tests cover transactions seen from a second connection, damaged files being set aside for
 * a new database, and the schema as the sqlite3 shell sees it. Each fixture test opens message.db
 * in its own temporary directory, and a second open of the same path shares that file.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/messages/message_database.h"
#include "core/messages/message_tables.h"
#include "platform/records/record_ops.h"
#include "platform/base/temporary_directory.h"

namespace pelvar {
namespace {

// Every column gets a non-empty value, so a round trip through the database compares all fields;
// only id and type vary per call.
NotificationModel message(std::string id, std::string type) {
    NotificationModel m;
    m.id = std::move(id);
    m.uid = "u1";
    m.messageType = std::move(type);
    m.msgtype = "txt";
    m.title = "title";
    m.content = "content";
    m.link_url = "http://example.org/a";
    m.addtime = "1700000000";
    m.footer = "footer";
    m.img_url = "http://example.org/i.png";
    m.isMe = 1;
    m.ispicture = 2;
    m.ImagePath = "/image1.png";
    return m;
}

class MessageDatabaseTest : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT records the error text and still returns, handing back null on
    // failure; callers that need a database assert on it.
    std::unique_ptr<MessageDatabase> openDatabase() {
        std::string error;
        auto database = MessageDatabase::open(folder.path() / "message.db", error);
        EXPECT_TRUE(database) << error;
        return database;
    }
    platform::TemporaryDirectory folder{"pelvar-messages"};
};

TEST(MessageTablesTest, AccountIsOnlyLettersDigitsAndUnderscore) {
    struct Case {
        const char* account;
        bool usable;
    };
    // Only ASCII letters, digits and underscore pass; the empty string, spaces, quotes, brackets,
    // punctuation, a newline and non-ASCII letters fail, while a lone underscore passes.
    const Case cases[] = {
        {"1042", true},           {"abc_XYZ_09", true},       {"", false},          {"12 3", false},
        {"a\"b", false},          {"x;DROP TABLE t", false},  {"a-b", false},       {"ü", false},
        {"a]b", false},           {"a'b", false},             {"a\nb", false},      {"_", true},
    };
    for (const auto& c : cases) EXPECT_EQ(isUsableAccountId(c.account), c.usable) << c.account;
}

TEST(MessageTablesTest, ChoosesTheTableByMessageType) {
    // "message" and "system" share the Message table, "service" maps to Chat and "feedback" to
    // Feedback; the match is case-sensitive, so "Message" maps to nothing.
    EXPECT_EQ(tableForMessageType("message"), MessageTable::Message);
    EXPECT_EQ(tableForMessageType("system"), MessageTable::Message);
    EXPECT_EQ(tableForMessageType("service"), MessageTable::Chat);
    EXPECT_EQ(tableForMessageType("feedback"), MessageTable::Feedback);
    EXPECT_EQ(tableForMessageType("Message"), std::nullopt);
    EXPECT_EQ(tableForMessageType(""), std::nullopt);
    // Table names are the kind, an underscore and the account, e.g. "Chat_42"; the quoted form
    // wraps that in double quotes.
    EXPECT_EQ(messageTableName(MessageTable::Chat, "42"), "Chat_42");
    EXPECT_EQ(quotedMessageTableName(MessageTable::Feedback, "42"), "\"Feedback_42\"");
}

TEST_F(MessageDatabaseTest, ReadsRowsBackInInsertionOrder) {
    auto database = openDatabase();
    ASSERT_TRUE(database->ensureTables("42"));
    const auto first = message("2", "message");
    const auto second = message("1", "system");
    const auto third = message("3", "message");
    ASSERT_TRUE(database->insert(MessageTable::Message, "42", first));
    ASSERT_TRUE(database->insert(MessageTable::Message, "42", second));
    ASSERT_TRUE(database->insert(MessageTable::Message, "42", third));

    // Rows come back in insertion order, not id order: ids 2, 1, 3.
    const auto all = database->read(MessageTable::Message, "42", false);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 3u);
    EXPECT_EQ(platform::recordToValue(*(*all)[0]), platform::recordToValue(first));
    EXPECT_EQ(platform::recordToValue(*(*all)[1]), platform::recordToValue(second));
    EXPECT_EQ(platform::recordToValue(*(*all)[2]), platform::recordToValue(third));

    // With true, only rows of type "message" come back: ids 2 and 3, skipping the "system" row
    // with id 1.
    const auto notifications = database->read(MessageTable::Message, "42", true);
    ASSERT_TRUE(notifications);
    ASSERT_EQ(notifications->size(), 2u);
    EXPECT_EQ((*notifications)[0]->id, "2");
    EXPECT_EQ((*notifications)[1]->id, "3");
}

TEST_F(MessageDatabaseTest, StoresMissingOrNonTextValuesAsEmptyTexts) {
    auto database = openDatabase();
    ASSERT_TRUE(database->ensureTables("7"));
    NotificationModel bare;
    bare.messageType = "service";
    // A dictionary title and a list content are not text and are expected back as empty text, like
    // the fields never set.
    bare.title = platform::Dictionary{{"a", 1}};
    bare.content = platform::List{1, 2};
    ASSERT_TRUE(database->insert(MessageTable::Chat, "7", bare));
    const auto rows = database->read(MessageTable::Chat, "7", false);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    const auto& row = *rows->front();
    for (const auto* field : {&row.id, &row.uid, &row.msgtype, &row.title, &row.content, &row.link_url, &row.addtime,
                              &row.footer, &row.img_url, &row.ImagePath}) {
        ASSERT_TRUE(field->isText()) << field->description();
        EXPECT_EQ(*field->text(), "");
    }
    EXPECT_EQ(row.messageType, "service");
    // The untouched isMe reads back as 0.
    EXPECT_EQ(row.isMe, 0);
}

TEST_F(MessageDatabaseTest, KeepsTheAccountsApart) {
    auto database = openDatabase();
    ASSERT_TRUE(database->ensureTables("1"));
    ASSERT_TRUE(database->ensureTables("2"));
    ASSERT_TRUE(database->insert(MessageTable::Feedback, "1", message("a", "feedback")));
    ASSERT_TRUE(database->insert(MessageTable::Feedback, "2", message("b", "feedback")));
    // The same table kind under two accounts holds separate rows.
    EXPECT_EQ(database->read(MessageTable::Feedback, "1", false)->front()->id, "a");
    EXPECT_EQ(database->read(MessageTable::Feedback, "2", false)->front()->id, "b");
}

TEST_F(MessageDatabaseTest, FindsAMessageIdOnlyInTheMessageTable) {
    auto database = openDatabase();
    ASSERT_TRUE(database->ensureTables("9"));
    ASSERT_TRUE(database->insert(MessageTable::Message, "9", message("007", "system")));
    ASSERT_TRUE(database->insert(MessageTable::Chat, "9", message("8", "service")));
    // Ids match as exact text, so "7" does not find "007". The chat row with id 8 is not found
    // because only the Message table is searched, and a null id finds nothing.
    EXPECT_EQ(database->containsMessageId("9", "007"), true);
    EXPECT_EQ(database->containsMessageId("9", "7"), false);
    EXPECT_EQ(database->containsMessageId("9", "8"), false);
    EXPECT_EQ(database->containsMessageId("9", platform::Value()), false);
    // An id that looks like SQL is only ever a value.
    EXPECT_EQ(database->containsMessageId("9", "' OR '1'='1"), false);
}

TEST_F(MessageDatabaseTest, RefusesBadAccountWithoutMakingTables) {
    auto database = openDatabase();
    // Unusable account ids fail before any table is made. "nobody" is a usable id, but its tables
    // were never ensured, so read gives no list.
    EXPECT_FALSE(database->ensureTables(""));
    EXPECT_FALSE(database->ensureTables("1\"(a TEXT);DROP TABLE x;--"));
    EXPECT_FALSE(database->read(MessageTable::Message, "nobody", false));
}

TEST_F(MessageDatabaseTest, HidesUncommittedRowsFromOtherConnections) {
    auto writer = openDatabase();
    ASSERT_TRUE(writer->ensureTables("5"));
    // Inside an open transaction the writer sees its own row, while a second connection to the
    // same file sees none until commit.
    ASSERT_TRUE(writer->beginTransaction());
    ASSERT_TRUE(writer->insert(MessageTable::Message, "5", message("1", "message")));
    EXPECT_EQ(writer->read(MessageTable::Message, "5", false)->size(), 1u);
    auto reader = openDatabase();
    ASSERT_TRUE(reader->ensureTables("5"));
    EXPECT_EQ(reader->read(MessageTable::Message, "5", false)->size(), 0u);
    ASSERT_TRUE(writer->commit());
    EXPECT_EQ(reader->read(MessageTable::Message, "5", false)->size(), 1u);
}

TEST_F(MessageDatabaseTest, ANonDatabaseFileIsSetAsideForANewOne) {
    const auto path = folder.path() / "message.db";
    // Three damaged contents: 4096 letters, a file that starts like a database but is unreadable
    // after its first 16 bytes, and three zero bytes.
    const std::string cases[] = {
        std::string(4096, 'x'),
        // SQLite's own words at the start, a header it refuses after them.
        std::string("SQLite format 3\0", 16) + std::string(4080, '\xff'),
        std::string(3, '\0'),
    };
    int n = 0;
    for (const auto& damage : cases) {
        SCOPED_TRACE(++n);
        // Only message.db is removed between cases, so the files set aside by earlier cases stay
        // in the folder.
        std::filesystem::remove(path);
        { std::ofstream(path, std::ios::binary) << damage; }
        auto database = openDatabase();
        ASSERT_TRUE(database);
        ASSERT_TRUE(database->ensureTables("1"));
        EXPECT_TRUE(database->insert(MessageTable::Message, "1", message("1", "message")));
        EXPECT_EQ(database->read(MessageTable::Message, "1", false)->size(), 1u);
        // The first set-aside file takes the plain ".unreadable" name; because it remains, case 2
        // gets ".unreadable-2" and case 3 ".unreadable-3".
        const auto aside = folder.path() / (n == 1 ? "message.db.unreadable" : "message.db.unreadable-" + std::to_string(n));
        std::ifstream kept(aside, std::ios::binary);
        // The set-aside file keeps the damaged bytes unchanged.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damage);
    }
}

TEST_F(MessageDatabaseTest, AnEmptyFileIsANewDatabase) {
    { std::ofstream(folder.path() / "message.db", std::ios::binary); }
    auto database = openDatabase();
    ASSERT_TRUE(database && database->ensureTables("1"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "message.db.unreadable"));
}

TEST_F(MessageDatabaseTest, TheStockShellSeesTheTablesAndColumns) {
    if (!std::filesystem::exists("/usr/bin/sqlite3")) GTEST_SKIP() << "no sqlite3 shell";
    {
        // The inner block ends the database object before the shell opens the file.
        auto database = openDatabase();
        ASSERT_TRUE(database->ensureTables("42"));
        ASSERT_TRUE(database->insert(MessageTable::Chat, "42", message("5", "service")));
    }
    const auto db = (folder.path() / "message.db").string();
    // Three queries: table names in creation order, Chat_42's columns as name:type, and the stored
    // row's id, type and isMe.
    const std::string command = "/usr/bin/sqlite3 -batch '" + db +
                                "' \"SELECT name FROM sqlite_master ORDER BY rowid; "
                                "SELECT group_concat(name || ':' || type, ',') FROM pragma_table_info('Chat_42'); "
                                "SELECT id, type, isMe FROM Chat_42;\"";
    // pclose as the deleter closes the pipe on every way out, including an assertion's early
    // return.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();
    // The tables are made in the order Message, Chat, Feedback. The messageType field is stored in
    // the column named type, and isMe is 1 as set by message().
    EXPECT_EQ(output,
              "Message_42\nChat_42\nFeedback_42\n"
              "id:TEXT,uid:TEXT,type:TEXT,msgtype:TEXT,title:TEXT,content:TEXT,link_url:TEXT,addtime:TEXT,"
              "footer:TEXT,img_url:TEXT,isMe:INTEGER,ispicture:INTEGER,ImagePath:TEXT\n"
              "5|service|1\n");
}

}  // namespace
}  // namespace pelvar
