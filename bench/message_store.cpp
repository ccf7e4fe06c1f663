// Storing a fetched reply of 1,000 messages of mixed types through the
// message store, next to raw SQLite writing the same 1,000 rows in one
// transaction.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/global_info.h"
#include "core/messages/message_data_base_manager.h"
#include "core/models/notification_model.h"
#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/sandbox.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"

namespace {

// The row count of the reply; both benchmarks report it as items processed per iteration.
constexpr int kMessages = 1000;

// One row per message, with the thirteen columns of the tables rawInsert creates. isMe and
// ispicture are bound as integers and the rest as text; ImagePath is never set, so it is stored
// empty.
struct Row {
    std::string id, uid, type, msgtype, title, content, link_url, addtime, footer, img_url;
    long long isMe = 0, ispicture = 0;
    std::string ImagePath;
};

// Mixed like a real reply: mostly notifications, some customer-service
// replies, feedback answers and system messages.
std::vector<Row> mixedReply() {
    // The types repeat every eight rows, so 1,000 rows give 500 "message", 250 "service", 125
    // "feedback" and 125 "system". The kinds repeat every three rows.
    static const char* types[] = {"message", "message", "service", "feedback", "message", "system", "service", "message"};
    static const char* kinds[] = {"txt", "thumb", "big"};
    std::vector<Row> rows;
    for (int i = 0; i < kMessages; ++i) {
        Row r;
        r.id = std::to_string(100000 + i);
        r.uid = "4242";
        r.type = types[i % 8];
        r.msgtype = kinds[i % 3];
        r.title = "标题 " + std::to_string(i);
        r.content = "这是第 " + std::to_string(i) + " 条消息的内容, with some text to make it realistic.";
        // Odd rows get a link and ispicture 1, and even rows get neither. Only every fourth row (i
        // % 4 == 0) gets a footer.
        r.link_url = i % 2 ? "http://127.0.0.1/msg/" + std::to_string(i) : "";
        r.addtime = std::to_string(1700000000 + i);
        r.footer = i % 4 ? "" : "footer";
        r.img_url = "http://127.0.0.1/img/" + std::to_string(i) + ".png";
        r.isMe = 0;
        r.ispicture = i % 2;
        rows.push_back(std::move(r));
    }
    return rows;
}

// "service" goes to the Chat table and "feedback" to the Feedback table. Anything else, "system"
// included, goes to the Message table, so the reply splits 625 / 250 / 125.
const char* tableOf(const std::string& type) {
    if (type == "service") return "\"Chat_4242\"";
    if (type == "feedback") return "\"Feedback_4242\"";
    return "\"Message_4242\"";
}

// Creates all three tables, then inserts every row inside one transaction, reusing one prepared
// statement per table. Results of the SQLite calls are not checked.
void rawInsert(const std::filesystem::path& file, const std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    for (const char* table : {"\"Message_4242\"", "\"Chat_4242\"", "\"Feedback_4242\""}) {
        const std::string create = std::string("CREATE TABLE IF NOT EXISTS ") + table +
                                   "(id TEXT, uid TEXT, type TEXT, msgtype TEXT, title TEXT, content TEXT, link_url "
                                   "TEXT, addtime TEXT, footer TEXT, img_url TEXT, isMe Integer, ispicture Integer, "
                                   "ImagePath TEXT)";
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    }
    // BEGIN and COMMIT wrap the loop so the 1,000 inserts commit once instead of once per row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::vector<std::pair<std::string, sqlite3_stmt*>> statements;
    for (const auto& r : rows) {
        const std::string table = tableOf(r.type);
        sqlite3_stmt* statement = nullptr;
        // A linear search over at most three cached statements, one per table name.
        for (auto& [name, prepared] : statements)
            if (name == table) statement = prepared;
        if (!statement) {
            const std::string sql = "INSERT INTO " + table +
                                    " (id, uid,type,msgtype,title,content,link_url,addtime,footer,img_url,isMe,"
                                    "ispicture,ImagePath) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)";
            sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
            statements.emplace_back(table, statement);
        }
        const std::string* texts[] = {&r.id,       &r.uid,     &r.type,   &r.msgtype, &r.title,
                                      &r.content,  &r.link_url, &r.addtime, &r.footer, &r.img_url};
        // SQLITE_STATIC means SQLite does not copy the text; the bound strings belong to `rows`,
        // which the caller keeps alive past sqlite3_step.
        for (int i = 0; i < 10; ++i)
            sqlite3_bind_text(statement, i + 1, texts[i]->c_str(), static_cast<int>(texts[i]->size()), SQLITE_STATIC);
        sqlite3_bind_int64(statement, 11, r.isMe);
        sqlite3_bind_int64(statement, 12, r.ispicture);
        sqlite3_bind_text(statement, 13, r.ImagePath.c_str(), static_cast<int>(r.ImagePath.size()), SQLITE_STATIC);
        sqlite3_step(statement);
        // Reset lets the same statement run again; the next row's binds replace these.
        sqlite3_reset(statement);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Statements are finalized before sqlite3_close so the connection has nothing open when it
    // closes.
    for (auto& [name, statement] : statements) sqlite3_finalize(statement);
    sqlite3_close(db);
}

void BM_RawSqliteInsert1000(benchmark::State& state) {
    const auto rows = mixedReply();
    platform::TemporaryDirectory folder("pelvar-bench");
    const auto file = folder.path() / "message.db";
    for (auto _ : state) {
        // The file is removed with timing paused, so every iteration starts from no database and
        // times table creation plus the inserts.
        state.PauseTiming();
        std::filesystem::remove(file);
        state.ResumeTiming();
        rawInsert(file, rows);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_RawSqliteInsert1000)->Unit(benchmark::kMillisecond);

// Copies each row into the store's record, with the row's type going into messageType.
std::vector<pelvar::NotificationModel> replyRecords(const std::vector<Row>& rows) {
    std::vector<pelvar::NotificationModel> records;
    for (const auto& r : rows) {
        pelvar::NotificationModel m;
        m.id = r.id;
        m.uid = r.uid;
        m.messageType = r.type;
        m.msgtype = r.msgtype;
        m.title = r.title;
        m.content = r.content;
        m.link_url = r.link_url;
        m.addtime = r.addtime;
        m.footer = r.footer;
        m.img_url = r.img_url;
        m.isMe = r.isMe;
        m.ispicture = r.ispicture;
        records.push_back(std::move(m));
    }
    return records;
}

// The reply handed to the store as one batch, as the new-message fetch
// does (one commit, one archive of the flags, before the answers), then the
// main loop's turn ends: the system alerts are shown.
void BM_StoreFetchedReply1000(benchmark::State& state) {
    std::vector<std::shared_ptr<pelvar::NotificationModel>> records;
    // The records are built once before timing, and the same shared records are handed to the
    // store on every iteration.
    for (auto& record : replyRecords(mixedReply())) records.push_back(std::make_shared<pelvar::NotificationModel>(std::move(record)));
    platform::TemporaryDirectory folder("pelvar-bench");
    platform::RunLoop::resetMainVirtual();
    platform::InstanceRegistry::resetAll();
    // The store's file lands in the temporary folder; the login id 4242 matches the rows' uid.
    platform::Sandbox::setDataDirectory(folder.path());
    auto& global = pelvar::GlobalInfo::getInstance();
    global.initialPersistedModels();
    global.userModel()->isLogin = true;
    global.loginInformationModel()->id = "4242";
    // The tab bar is the window's root, so every store draws the red dot.
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    auto tabs = std::make_shared<platform::TabBarController>();
    std::vector<std::shared_ptr<platform::ViewController>> roots;
    for (int i = 0; i < 4; ++i)
        roots.push_back(platform::NavigationController::withRoot(std::make_shared<platform::ViewController>()));
    tabs->setViewControllers(roots);
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    // Draining the main loop here keeps the window setup's queued work out of the timed
    // iterations.
    platform::RunLoop::main().runUntilIdle();

    auto& store = pelvar::MessageDataBaseManager::shareManager();
    // The store's file path, removed before each iteration like the raw benchmark's file.
    const auto file = store.createFilePath();

    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        // With timing paused, the notification center is reset and open alerts are closed, so
        // nothing left by the previous iteration is counted in the next.
        platform::NotificationCenter::defaultCenter().reset();
        platform::AlertView::closeAll();
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.addNotificationModels(records));
        // Kept inside the timing so the main-loop work the store queued, the alerts among it, is
        // counted.
        platform::RunLoop::main().runUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    // Clears the registered instances set up above once the benchmark ends.
    platform::InstanceRegistry::resetAll();
}
BENCHMARK(BM_StoreFetchedReply1000)->Unit(benchmark::kMillisecond);

}  // namespace
