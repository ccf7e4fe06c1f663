/*
 * Tests MessageDataBaseManager through MessageStoreFixture's installation and account 42. The
 * cases cover which table each message type lands in, which badge it raises and the reload
 * notification it posts, and the order lists are read in. Others cover empty fields, repeated
 * system messages, batches, writes surviving the process's end and failed commits, archiving of
 * the badge flags, unusable accounts, per-account tables and recovery from damaged files. Row
 * counts come from a separate connection, so they show only what is committed to the file.
 * settle() runs the main loop until idle, which is the end of the turn the comments speak of.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <random>

#include "core/messages/unread_flags.h"
#include "platform/base/json.h"
#include "platform/foundation/archive_writer.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/records/json_mapping.h"
#include "tests/messages/message_store_fixture.h"
#include "tests/support/child_process.h"

namespace pelvar {
namespace {

using MessageStoreTest = MessageStoreFixture;

// "message" raises messageBadge and "service" raises chatBadge whatever isMe is. "system" and
// "feedback" are stored without a flag, and "notice" is refused and stored nowhere.
TEST_F(MessageStoreTest, StoresEachTypeInItsTableAndRaisesItsFlag) {
    struct Case {
        const char* type;
        std::int64_t isMe;
        bool answer;
        const char* table;  // nullptr: no row anywhere
        bool messageBadge;
        bool chatBadge;
    };
    const Case cases[] = {
        {"message", 0, true, "Message_42", true, false},   {"system", 0, true, "Message_42", false, false},
        {"service", 0, true, "Chat_42", false, true},      {"service", 1, true, "Chat_42", false, true},
        {"feedback", 1, true, "Feedback_42", false, false}, {"notice", 0, false, nullptr, false, false},
    };
    // The tables must exist before the first count: rowsSeenOutside gives -1 for an unreadable
    // table, which would make the first difference 2 instead of 1.
    ASSERT_TRUE(store().openTable());
    settle();
    int next = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Flags and posted notifications are reset per case, so each case's checks see only its
        // own message.
        flags().messageBadge = false;
        flags().chatBadge = false;
        platform::NotificationCenter::defaultCenter().reset();
        const auto before = std::make_tuple(rowsSeenOutside("Message_42"), rowsSeenOutside("Chat_42"),
                                            rowsSeenOutside("Feedback_42"));

        // Ids 1 to 6 are all distinct, so the check for repeated system messages cannot drop any
        // case.
        auto m = message(std::to_string(++next), c.type);
        m.isMe = c.isMe;
        EXPECT_EQ(store().addNotificationModel(m), c.answer);
        EXPECT_EQ(flags().messageBadge, c.messageBadge);
        EXPECT_EQ(flags().chatBadge, c.chatBadge);
        // The reload is posted exactly once when the case raises a flag; with both flags off
        // beforehand, "system" and "feedback" post nothing.
        EXPECT_EQ(postsOf(kReLoadPersonalViewNotification), c.messageBadge || c.chatBadge ? 1u : 0u);
        settle();

        const auto after = std::make_tuple(rowsSeenOutside("Message_42"), rowsSeenOutside("Chat_42"),
                                           rowsSeenOutside("Feedback_42"));
        const long long added = (std::get<0>(after) - std::get<0>(before)) +
                                (std::get<1>(after) - std::get<1>(before)) +
                                (std::get<2>(after) - std::get<2>(before));
        EXPECT_EQ(added, c.table ? 1 : 0);
        if (c.table) {
            EXPECT_GE(rowsSeenOutside(c.table), 1);
        }
    }
}

TEST_F(MessageStoreTest, ReadsEachListInTheOrderStored) {
    for (const auto& [id, type] : std::vector<std::pair<std::string, std::string>>{
             {"3", "message"}, {"1", "service"}, {"9", "system"}, {"2", "message"}, {"5", "feedback"},
             {"4", "service"}, {"7", "message"}}) {
        ASSERT_TRUE(store().addNotificationModel(message(id, type)));
    }
    // A list the store refuses to give reads as no ids.
    const auto ids = [](const std::optional<MessageDataBaseManager::MessageList>& list) {
        std::vector<std::string> out;
        if (list)
            for (const auto& m : *list) out.push_back(m->id.textOr());
        return out;
    };
    // Before and after the turn's end: the same answers.
    for (int pass = 0; pass < 2; ++pass) {
        // getMessageModels lists only type "message", so the "system" row with id 9, stored in the
        // same table, is absent. getModelsWithKey("system") gives a present but empty list.
        EXPECT_EQ(ids(store().getMessageModels()), (std::vector<std::string>{"3", "2", "7"}));
        EXPECT_EQ(ids(store().getChatModels()), (std::vector<std::string>{"1", "4"}));
        EXPECT_EQ(ids(store().getFeedbackModels()), (std::vector<std::string>{"5"}));
        auto other = store().getModelsWithKey("system");
        ASSERT_TRUE(other);
        EXPECT_TRUE(other->empty());
        settle();
    }
}

TEST_F(MessageStoreTest, StoresMissingNullOrNonTextFieldsAsEmpty) {
    // The reply has a null, an object, an array and a numeric id. The id reads back as text "12",
    // every other text field as empty text, and isMe as 0.
    const auto reply = platform::json::parse(
        R"({"type": "message", "title": null, "content": {"a": 1}, "link_url": [1, 2], "id": 12})");
    ASSERT_TRUE(reply);
    const auto m = platform::recordFromJson<NotificationModel>(*reply);
    ASSERT_TRUE(store().addNotificationModel(*m));
    const auto list = store().getMessageModels();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    const auto& row = *list->front();
    EXPECT_EQ(row.id, "12");
    for (const auto* text : {&row.uid, &row.msgtype, &row.title, &row.content, &row.link_url, &row.addtime,
                             &row.footer, &row.img_url, &row.ImagePath}) {
        EXPECT_EQ(*text, platform::Value(""));
    }
    EXPECT_EQ(row.isMe, 0);
}

TEST_F(MessageStoreTest, RepeatedSystemMessageIsDroppedSilently) {
    ASSERT_TRUE(store().addNotificationModel(message("77", "system")));
    settle();
    EXPECT_EQ(rowsSeenOutside("Message_42"), 1);
    // These counts are taken after the first store has settled, so any change below comes from the
    // repeat alone.
    const auto writes = platform::ArchiveWriter::shared().writesDone();
    const auto posts = platform::NotificationCenter::defaultCenter().history().size();
    // With chatBadge already on, a system message would post (see the next test), so no post here
    // shows the repeat is dropped before any flag or post logic runs.
    flags().chatBadge = true;

    EXPECT_TRUE(store().addNotificationModel(message("77", "system")));
    settle();
    EXPECT_EQ(rowsSeenOutside("Message_42"), 1);
    EXPECT_EQ(platform::ArchiveWriter::shared().writesDone(), writes);
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().history().size(), posts);

    // The same id as another kind of message is a new row.
    EXPECT_TRUE(store().addNotificationModel(message("77", "message")));
    settle();
    EXPECT_EQ(rowsSeenOutside("Message_42"), 2);
}

TEST_F(MessageStoreTest, SystemMessageWithAFlagAlreadyOnPostsAgain) {
    // A system message raises no flag of its own, but with chatBadge already on it still posts the
    // reload once.
    flags().chatBadge = true;
    ASSERT_TRUE(store().addNotificationModel(message("5", "system")));
    EXPECT_EQ(postsOf(kReLoadPersonalViewNotification), 1u);
    EXPECT_FALSE(flags().messageBadge);
}

TEST_F(MessageStoreTest, UnknownTypeRefusedYetPostsAndArchivesFlags) {
    flags().messageBadge = true;
    // An unknown type is answered false, yet the reload is posted and the flags are archived at
    // settle, keeping the messageBadge set beforehand.
    EXPECT_FALSE(store().addNotificationModel(message("5", "weird")));
    EXPECT_EQ(postsOf(kReLoadPersonalViewNotification), 1u);
    settle();
    auto archived = platform::KeyedUnarchiver::unarchiveFile<NotificationViewModel>(
        GlobalInfo::archivePath("NotificationViewModel"));
    ASSERT_TRUE(archived);
    EXPECT_TRUE(archived->messageBadge);
}

TEST_F(MessageStoreTest, ABatchIsCommittedAndArchivedBeforeItsAnswer) {
    const auto writes = platform::ArchiveWriter::shared().writesDone();
    std::vector<std::shared_ptr<NotificationModel>> batch;
    for (int i = 0; i < 50; ++i)
        batch.push_back(std::make_shared<NotificationModel>(message(std::to_string(i), i % 2 ? "message" : "service")));
    // A null entry and an unknown type close the batch; both are answered false.
    batch.push_back(nullptr);
    batch.push_back(std::make_shared<NotificationModel>(message("7", "weird")));
    const auto answers = store().addNotificationModels(batch);
    ASSERT_EQ(answers.size(), 52u);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), true), 50);
    EXPECT_FALSE(answers[50]);
    EXPECT_FALSE(answers[51]);
    // Answered: committed and the flags archived, before the turn ends.
    EXPECT_EQ(rowsSeenOutside("Message_42"), 25);
    EXPECT_EQ(rowsSeenOutside("Chat_42"), 25);
    EXPECT_EQ(postsOf(kReLoadPersonalViewNotification), 51u);
    // The whole batch costs one archive write, done before the answer; settle adds none.
    EXPECT_EQ(platform::ArchiveWriter::shared().writesDone(), writes + 1);
    auto archived = platform::KeyedUnarchiver::unarchiveFile<NotificationViewModel>(
        GlobalInfo::archivePath("NotificationViewModel"));
    ASSERT_TRUE(archived);
    EXPECT_TRUE(archived->messageBadge);
    EXPECT_TRUE(archived->chatBadge);
    settle();
    EXPECT_EQ(platform::ArchiveWriter::shared().writesDone(), writes + 1);
    EXPECT_EQ(rowsSeenOutside("Message_42"), 25);
}

TEST_F(MessageStoreTest, ASystemMessageTwiceInOneBatchIsOneRow) {
    // Two equal system messages in one batch: both answered true, one row.
    const auto answers = store().addNotificationModels({std::make_shared<NotificationModel>(message("9", "system")),
                                                        std::make_shared<NotificationModel>(message("9", "system"))});
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(rowsSeenOutside("Message_42"), 1);
}

TEST_F(MessageStoreTest, AnAnsweredMessageOutlivesTheProcessEnding) {
    ASSERT_TRUE(store().openTable());
    settle();
    // The process ends right after the answer, before the turn's end.
    const auto answered = test_support::exitCodeOfChild([&] {
        const bool single = store().addNotificationModel(message("1", "service"));
        const auto batch = store().addNotificationModels({std::make_shared<NotificationModel>(message("2", "message")),
                                                          std::make_shared<NotificationModel>(message("3", "message"))});
        return single && batch == std::vector<bool>{true, true} ? 0 : 1;
    });
    ASSERT_EQ(answered, 0);
    EXPECT_EQ(rowsSeenOutside("Chat_42"), 1);
    EXPECT_EQ(rowsSeenOutside("Message_42"), 2);
    auto archived = platform::KeyedUnarchiver::unarchiveFile<NotificationViewModel>(
        GlobalInfo::archivePath("NotificationViewModel"));
    ASSERT_TRUE(archived);
    EXPECT_TRUE(archived->messageBadge);
    EXPECT_TRUE(archived->chatBadge);
}

TEST_F(MessageStoreTest, AFailedCommitIsAnsweredAsNotStored) {
    ASSERT_TRUE(store().addNotificationModel(message("1", "system")));
    settle();
    // The disk refuses the commit's writes: files cannot grow past 1 KiB.
    const auto answered = test_support::exitCodeOfChild([&] {
        // Ignoring SIGXFSZ makes writes past the size limit fail with an error instead of ending
        // the child. Exit code 3 means the limit could not be set and 1 means a store succeeded.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 3;
        const bool stored = store().addNotificationModel(message("2", "system"));
        // The failed commit left no id behind: the same message is new again.
        const bool again = store().addNotificationModel(message("2", "system"));
        return stored || again ? 1 : 0;
    });
    EXPECT_EQ(answered, 0);
    // The limit applied only in the child. The parent still counts one row and can now store id 2,
    // so the failed commit left no record of that id.
    EXPECT_EQ(rowsSeenOutside("Message_42"), 1);
    EXPECT_TRUE(store().addNotificationModel(message("2", "system")));
    EXPECT_EQ(rowsSeenOutside("Message_42"), 2);
}

TEST_F(MessageStoreTest, ArchiveKeepsAFlagClearedAfterLastStore) {
    ASSERT_TRUE(store().addNotificationModel(message("1", "message")));
    flags().messageBadge = false;  // as a logout later in the same turn would
    settle();
    // The archive holds the flags as they are at settle, not as they were when the message was
    // stored.
    auto archived = platform::KeyedUnarchiver::unarchiveFile<NotificationViewModel>(
        GlobalInfo::archivePath("NotificationViewModel"));
    ASSERT_TRUE(archived);
    EXPECT_FALSE(archived->messageBadge);
}

TEST_F(MessageStoreTest, WithoutAUsableAccountNothingIsStoredOrRead) {
    // Only text made of letters, digits and underscore is usable. The number 42 fails although
    // "42" works, and a null, a dictionary, punctuation and non-ASCII text fail too.
    const platform::Value accounts[] = {"",  "4-2", "42;DROP TABLE x", "x\"y", "七", platform::Value(),
                                        42,  platform::Dictionary{{"id", "42"}}};
    for (const auto& account : accounts) {
        SCOPED_TRACE(account.description());
        logIn(account);
        EXPECT_FALSE(store().openTable());
        EXPECT_FALSE(store().addNotificationModel(message("1", "message")));
        EXPECT_FALSE(store().getMessageModels());
        EXPECT_FALSE(store().getChatModels());
        EXPECT_FALSE(store().getModelsWithKey("anything"));
        EXPECT_FALSE(flags().messageBadge);
        settle();
        // Nothing was created: tablesSeenOutside gives 0 when the file does not exist.
        EXPECT_EQ(tablesSeenOutside(), 0);
    }
    // Logged out, the store refuses both writing and reading.
    logOut();
    EXPECT_FALSE(store().addNotificationModel(message("1", "service")));
    EXPECT_FALSE(store().getFeedbackModels());
}

TEST_F(MessageStoreTest, EachAccountSeesOnlyItsOwnHistory) {
    ASSERT_TRUE(store().addNotificationModel(message("a1", "message")));
    // Logging in as 7 switches the store to account 7's tables; 42's row stays in Message_42.
    logIn("7");
    ASSERT_TRUE(store().addNotificationModel(message("b1", "message")));
    ASSERT_EQ(store().getMessageModels()->size(), 1u);
    EXPECT_EQ(store().getMessageModels()->front()->id, "b1");
    settle();
    logIn("42");
    ASSERT_EQ(store().getMessageModels()->size(), 1u);
    EXPECT_EQ(store().getMessageModels()->front()->id, "a1");
    EXPECT_EQ(rowsSeenOutside("Message_7"), 1);
}

// A file that cannot be opened reads as an empty string.
std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A damaged database is kept beside under a name no earlier one holds, and
// a new one is started: messages are stored and read again.
TEST_F(MessageStoreTest, ANonDatabaseFileIsSetAsideForANewOne) {
    // The fixed seed gives the same noise bytes on every run.
    std::mt19937 random(36);
    std::string noise(8192, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    const std::string zeros(8192, '\0');
    // A database whose tables were made, then its first page zeroed.
    const std::string zeroedHeader = [&] {
        // Builds a real database through the store, takes its bytes and removes the file, then
        // zeroes the first 100 bytes, the length of SQLite's file header.
        EXPECT_TRUE(store().addNotificationModel(message("0", "message")));
        settle();
        std::string bytes = contentsOf(databasePath());
        std::filesystem::remove(databasePath());
        return bytes.replace(0, 100, std::string(100, '\0'));
    }();
    struct Case {
        const char* what;
        std::string damage;
        bool earlierSetAside;
        bool logBeside;
    };
    const Case cases[] = {
        {"random bytes", noise, false, false},
        {"zeros", zeros, false, false},
        {"a zeroed header", zeroedHeader, false, false},
        {"random bytes with an earlier one set aside", noise, true, false},
        {"zeros with a log beside", zeros, false, true},
    };
    const std::filesystem::path documents = databasePath().parent_path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears message.db and every file named after it, such as set-aside copies and logs, so
        // each case starts with only its own damage.
        for (const auto& entry : std::filesystem::directory_iterator(documents)) {
            if (entry.path().filename().string().starts_with("message.db")) std::filesystem::remove(entry.path());
        }
        flags().messageBadge = false;
        { std::ofstream(databasePath(), std::ios::binary) << c.damage; }
        // An earlier file already holds the plain ".unreadable" name, so the new one must take
        // ".unreadable-2" and leave "earlier" intact.
        if (c.earlierSetAside) { std::ofstream(documents / "message.db.unreadable", std::ios::binary) << "earlier"; }
        // A log file beside the damaged database is expected to be set aside too, as
        // "message.db-wal.unreadable".
        if (c.logBeside) { std::ofstream(documents / "message.db-wal", std::ios::binary) << "log"; }

        ASSERT_TRUE(store().addNotificationModel(message("1", "message")));
        EXPECT_TRUE(flags().messageBadge);
        ASSERT_TRUE(store().getMessageModels());
        EXPECT_EQ(store().getMessageModels()->size(), 1u);
        settle();
        EXPECT_EQ(rowsSeenOutside("Message_42"), 1);

        const auto aside = documents / (c.earlierSetAside ? "message.db.unreadable-2" : "message.db.unreadable");
        EXPECT_EQ(contentsOf(aside), c.damage);
        if (c.earlierSetAside) {
            EXPECT_EQ(contentsOf(documents / "message.db.unreadable"), "earlier");
        }
        if (c.logBeside) {
            EXPECT_EQ(contentsOf(documents / "message.db-wal.unreadable"), "log");
        }

        // Another account's messages are stored too, in the new file.
        logIn("7");
        EXPECT_TRUE(store().addNotificationModel(message("2", "service")));
        settle();
        EXPECT_EQ(rowsSeenOutside("Chat_7"), 1);
        logIn("42");
    }
}

// The first store queues end-of-turn work on the main loop, which is then replaced. Both rows must
// still be counted once the new loop settles.
TEST_F(MessageStoreTest, AnEndOfTurnLostWithItsLoopIsQueuedAgain) {
    ASSERT_TRUE(store().addNotificationModel(message("1", "message")));
    platform::RunLoop::resetMainVirtual();  // the queued end of the turn goes with the old loop
    ASSERT_TRUE(store().addNotificationModel(message("2", "message")));
    settle();
    EXPECT_EQ(rowsSeenOutside("Message_42"), 2);
}

TEST_F(MessageStoreTest, TheDatabaseLivesInDocuments) {
    // The path is Documents/message.db under the installation's data directory. After openTable,
    // the file holds the three tables Message_42, Chat_42 and Feedback_42.
    EXPECT_EQ(store().createFilePath(), databasePath());
    ASSERT_TRUE(store().openTable());
    EXPECT_EQ(store().filePath(), databasePath());
    settle();
    EXPECT_EQ(tablesSeenOutside(), 3);
}

}  // namespace
}  // namespace pelvar
