// Writes that do not commit: every request that writes is one transaction,
// and one whose COMMIT fails, or in which a statement failed, leaves
// nothing behind, answers the failure the application shows ("code" 503;
// a page: HTTP 503) and leaves no transaction open, so the next request
// works as if the failed one had never come.
#include <algorithm>
#include <functional>
#include <set>

#include "platform/base/temporary_directory.h"
#include "platform/foundation/sqlite_database.h"
#include "services/seed.h"
#include "services_fixture.h"

using namespace services;
using namespace services::testing;

namespace {

constexpr auto kAccount = ServiceKind::Account;
constexpr auto kContent = ServiceKind::Content;
// The fixed code the services issue for every SMS, so registration, password reset and rebinding
// can send it without reading it back.
constexpr const char* kCode = "424242";
// The picture part sent by upload requests; the explicit length keeps the embedded NUL bytes that
// a C string would cut off.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

enum class Trap {
    // Every write goes through, and the COMMIT fails on a deferred foreign key.
    Commit,
    // Every write fails itself (a trigger raises).
    Statement,
};

// A trap set in the services' database through a second connection: while
// armed, each row written to a table of the services fails the commit or
// the write itself.
class WriteTrap {
public:
    // A second connection to the same database file the services use, so triggers and the trap
    // flag live in their database.
    explicit WriteTrap(const std::filesystem::path& database) : db_(platform::SqliteDatabase::open(database, {})) {
        EXPECT_TRUE(db_);
        // trap_orphan's deferred foreign key is checked only at COMMIT. Inserting parent 1, which
        // has no row in trap_parent, therefore lets each statement pass and fails only the commit.
        std::string sql =
            "CREATE TABLE trap_kind (kind INTEGER);"
            "CREATE TABLE trap_parent (id INTEGER PRIMARY KEY);"
            "CREATE TABLE trap_orphan (parent INTEGER REFERENCES trap_parent (id) DEFERRABLE INITIALLY DEFERRED);";
        // Lists the services' tables, excluding SQLite's own and the trap tables, so writes to
        // trap_kind and trap_orphan are never trapped themselves.
        auto tables = db_->prepare(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE "
            "'trap_%'");
        while (tables.step()) {
            const std::string table = tables.text(0);
            // For a table t, this makes six triggers such as trap_t_INSERT_commit and
            // trap_t_INSERT_statement. With kind 0, or no row in trap_kind, the subquery never
            // equals 1 or 2, so none fires.
            for (const std::string operation : {"INSERT", "UPDATE", "DELETE"}) {
                const std::string name = "trap_" + table + "_" + operation;
                sql += "CREATE TRIGGER " + name + "_commit AFTER " + operation + " ON " + table +
                       " WHEN (SELECT kind FROM trap_kind) = 1 BEGIN INSERT INTO trap_orphan VALUES (1); END;";
                // RAISE(ABORT) in a BEFORE trigger fails that statement, giving the Statement
                // trap.
                sql += "CREATE TRIGGER " + name + "_statement BEFORE " + operation + " ON " + table +
                       " WHEN (SELECT kind FROM trap_kind) = 2 BEGIN SELECT RAISE(ABORT, 'trapped'); END;";
            }
        }
        std::string error;
        // The whole script runs in one execute; the error text is reported if any statement fails.
        EXPECT_TRUE(db_->execute(sql, &error)) << error;
    }

    // Maps Commit to kind 1 (the AFTER triggers) and Statement to kind 2 (the BEFORE triggers).
    void arm(Trap trap) { set(trap == Trap::Commit ? 1 : 2); }
    void disarm() { set(0); }

private:
    // Deletes then inserts, so trap_kind holds a single row and the trigger subquery sees one
    // value.
    void set(std::int64_t kind) {
        // Fails (the database is locked) while the services keep a transaction open.
        ASSERT_TRUE(db_->execute("DELETE FROM trap_kind")) << db_->lastError();
        ASSERT_TRUE(db_->run("INSERT INTO trap_kind VALUES (?)", {kind})) << db_->lastError();
    }

    std::optional<platform::SqliteDatabase> db_;
};

class CommitFailures : public ServicesTest, public ::testing::WithParamInterface<Trap> {
protected:
    // Puts the database in the fixture's temporary folder so the trap can open the same file, and
    // fixes the SMS code.
    ServicesOptions startOptions() override {
        ServicesOptions options;
        options.databasePath = (folder_.path() / "services.db").string();
        options.fixedSmsCode = kCode;
        return options;
    }
    void SetUp() override {
        ServicesTest::SetUp();
        // Built after the base SetUp, so the triggers cover the tables in the file at that point.
        trap_.emplace(folder_.path() / "services.db");
    }

    // What a request came to: its HTTP status and the envelope's code (0 for a page).
    struct Outcome {
        int status = 0;
        int code = 0;
        bool operator==(const Outcome&) const = default;
    };
    // Code 0 when the body is not a JSON object, as for pages, or when it lacks "code".
    static Outcome outcomeOf(const HttpResult& result) {
        return {result.status, result.json.is_object() ? result.json.value("code", 0) : 0};
    }

    // Sends the signed parameters as plain multipart fields plus the "img" file part. upload_face
    // goes to the account service and every other picture route to the content service.
    HttpResult withPicture(const std::string& path, Parameters params) {
        httplib::MultipartFormDataItems items;
        for (const auto& [key, value] : signedParameters(std::move(params), path)) items.push_back({key, value, "", ""});
        items.push_back({"img", kPng, "face.png", "image/png"});
        return toResult(client(path == "/api/user/upload_face" ? kAccount : kContent).Post(path.c_str(), items));
    }
    // Balance and new-message count as the content service reports them, read with the trap
    // disarmed.
    std::string balance() { return post(kContent, "/api/income/index", {{"uid", "10001"}}).json["data"]["balance"]; }
    std::size_t newMessages() { return post(kContent, "/api/msg/newmsg", {{"uid", "10001"}}).json["data"].size(); }

    platform::TemporaryDirectory folder_;
    std::optional<WriteTrap> trap_;
};

struct Case {
    // The route as the services list it (a prefix ends in "/").
    std::string route;
    // Whether the request writes: while the trap is armed it fails, else it answers as usual.
    bool writes;
    // Called twice per case, once trapped and once not, so it must be repeatable.
    std::function<HttpResult()> request;
    // Runs before, with the trap disarmed.
    std::function<void()> before = [] {};
};

TEST_P(CommitFailures, EachWriterFailsWhole) {
    const std::string uid = "10001";
    const auto logIn = [&] { login(demo::kFirstPhone, demo::kFirstPassword); };
    const auto smsCode = [&](const std::string& phone, const std::string& type) {
        // ASSERT inside this void closure stops only the closure, not the test; the failure is
        // still recorded.
        return [=, this] {
            const auto sent = post(kAccount, "/api/user/get_code", {{"phone", phone}, {"type", type}});
            ASSERT_EQ(outcomeOf(sent), (Outcome{200, 200})) << sent.body;
        };
    };
    // Each case's untrapped request really runs, so its effects carry into later cases. The order
    // of the list is therefore part of what is tested.
    const std::vector<Case> cases = {
        {"/api/user/login", true,
         [&] { return post(kAccount, "/api/user/login", {{"phone", demo::kFirstPhone}, {"passwd", demo::kFirstPassword}}); }},
        {"/api/user/get_code", true,
         [&] { return post(kAccount, "/api/user/get_code", {{"phone", "13700009999"}, {"type", "reg"}}); }},
        {"/api/user/do_reg", true,
         [&] {
             return post(kAccount, "/api/user/do_reg", {{"phone", "13700008888"}, {"passwd", "abcdef"}, {"code", kCode}});
         },
         smsCode("13700008888", "reg")},
        {"/api/user/reset_pwd", true,
         [&] {
             return post(kAccount, "/api/user/reset_pwd",
                         {{"phone", demo::kSecondPhone}, {"passwd", "newpass"}, {"code", kCode}});
         },
         smsCode(demo::kSecondPhone, "reset")},
        {"/api/user/upload_face", true, [&] { return withPicture("/api/user/upload_face", {{"uid", uid}}); }},
        {"/api/user/update_userinfo", true,
         [&] { return post(kAccount, "/api/user/update_userinfo", {{"uid", uid}, {"nickname", "新名字"}}); }},
        {"/api/user/bind_alipay", true,
         [&] {
             return post(kAccount, "/api/user/bind_alipay", {{"uid", uid}, {"pay_account", "a@b.c"}, {"pay_name", "王"}});
         }},
        {"/api/user/unbind_wechat", true, [&] { return post(kAccount, "/api/user/unbind_wechat", {{"uid", uid}}); }},
        {"/api/sign", true, [&] { return post(kAccount, "/api/sign", {{"uid", uid}}); }},
        {"/api/msg/wake", true, [&] { return post(kContent, "/api/msg/wake", {{"uid", uid}, {"msg", "回来吧"}}); }},
        {"/api/article/share_callback", true,
         [&] { return post(kContent, "/api/article/share_callback", {{"id", "3"}, {"uid", uid}}); }},
        {"/api/income/apply", true,
         [&] {
             return post(kContent, "/api/income/apply",
                         {{"uid", uid}, {"pay_type", "alipay"}, {"money", "10"}, {"pay_account", "a@b.c"},
                          {"pay_name", "王"}});
         }},
        {"/api/msg/newmsg", true, [&] { return post(kContent, "/api/msg/newmsg", {{"uid", uid}}); }},
        {"/api/chat/send_text", true,
         [&] { return get(kContent, "/api/chat/send_text", {{"uid", uid}, {"buid", "1"}, {"text", "在吗"}}); }},
        {"/api/chat/send_img", true, [&] { return withPicture("/api/chat/send_img", {{"uid", uid}, {"buid", "1"}}); }},
        {"/api/chat/feedback", true,
         [&] { return post(kContent, "/api/chat/feedback", {{"type", "1"}, {"text", "很好用"}}); }},
        {"/read/", true, [&] { return page(kContent, "/read/3?from=10001"); }},
        // Endpoints that write nothing answer as usual.
        {"/api/user/check_reg", false,
         [&] { return post(kAccount, "/api/user/check_reg", {{"phone", "13700006666"}}); }},
        {"/api/user/check_invite", false,
         [&] { return post(kAccount, "/api/user/check_invite", {{"invite", "V10002"}}); }},
        {"/api/user/ext_info", false, [&] { return post(kAccount, "/api/user/ext_info", {{"uid", uid}}); }},
        {"/api/sign/log", false, [&] { return post(kAccount, "/api/sign/log", {{"uid", uid}}); }},
        {"/api/invite/get_info", false, [&] { return post(kAccount, "/api/invite/get_info", {{"uid", uid}}); }},
        {"/api/invite/my_invite", false,
         [&] {
             return post(kAccount, "/api/invite/my_invite",
                         {{"uid", uid}, {"type", "reg"}, {"page", "1"}, {"pagesize", "10"}});
         }},
        {"/api/common/share", false, [&] { return post(kAccount, "/api/common/share", {{"app", "pelvar"}}); }},
        {"/api/income/index", false, [&] { return post(kContent, "/api/income/index", {{"uid", uid}}); }},
        {"/api/income/apply_before", false,
         [&] { return post(kContent, "/api/income/apply_before", {{"uid", uid}}); }},
        {"/api/income/ranking", false, [&] { return post(kContent, "/api/income/ranking", {{"uid", uid}}); }},
        {"/api/article/share_info", false,
         [&] { return post(kContent, "/api/article/share_info", {{"id", "3"}, {"uid", uid}}); }},
        {"/article/", false, [&] { return page(kContent, "/article/3.html"); }},
        {"/income/cash_detail", false, [&] { return page(kContent, "/income/cash_detail"); }},
        {"/income/apply_recode", false, [&] { return page(kContent, "/income/apply_recode"); }},
        {"/images/qrcode/", false, [&] { return page(kContent, "/images/qrcode/10001.png"); }},
        {"/images/face/", false, [&] { return page(kContent, "/images/face/10001.jpg"); }},
        {"/statement/about", false, [&] { return page(kAccount, "/statement/about"); }},
        {"/statement/agreement", false, [&] { return page(kContent, "/statement/agreement"); }},
        {"/statement/make_money", false, [&] { return page(kContent, "/statement/make_money"); }},
        {"/statement/make_money_invitation", false, [&] { return page(kContent, "/statement/make_money_invitation"); }},
        {"/user/login", false, [&] { return page(kAccount, "/user/login"); }},
        // Last: the first account is logged out, then has another phone and password.
        {"/api/user/logout", true, [&] { return post(kAccount, "/api/user/logout", {{"uid", uid}}); }},
        {"/api/user/rebind", true,
         [&] { return post(kAccount, "/api/user/rebind", {{"uid", uid}, {"phone", "13700007777"}, {"code", kCode}}); },
         [&] {
             // The logout case just before ended the session, so this one logs in again and then
             // asks for the rebind code.
             logIn();
             smsCode("13700007777", "rebind")();
         }},
        {"/api/user/update_pwd", true,
         [&] {
             return post(kAccount, "/api/user/update_pwd",
                         {{"uid", uid}, {"oldpasswd", demo::kFirstPassword}, {"passwd", "abcdefg"}});
         }},
    };
    // Every route is here but those that only read, under the shared lock.
    const std::set<std::string> readingOnly = {"/api/article", "/api/article/column", "/images/avatar/",
                                               "/images/thumb/"};
    // Coverage check: every path the services report must appear either as a case or as a
    // reading-only route, so a new route without a case fails here.
    std::set<std::string> listed = readingOnly;
    for (const Case& c : cases) listed.insert(c.route);
    for (const auto& path : services().servedPaths()) EXPECT_TRUE(listed.count(path)) << path << " has no case";

    // Per case: setup untrapped, arm, trapped request, disarm, same request again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        c.before();
        trap_->arm(GetParam());
        const auto trapped = c.request();
        // disarm writes to trap_kind, which fails while the services hold a transaction open, so
        // this also checks that the failed request left none.
        trap_->disarm();
        const auto usual = c.request();
        // The same request once the trap is gone does what the failed one
        // would have done: nothing of that one stayed.
        if (c.route.starts_with("/api/")) {
            // Every API request answers HTTP 200 with envelope code 200 once the trap is gone.
            EXPECT_EQ(outcomeOf(usual), (Outcome{200, 200})) << usual.body;
        }
        if (!c.writes) {
            // A request that writes nothing is not affected by the trap.
            EXPECT_EQ(outcomeOf(trapped), outcomeOf(usual)) << trapped.body;
        } else if (c.route.starts_with("/api/")) {
            // A writer on the API answers HTTP 200 with code 503 in the envelope.
            EXPECT_EQ(outcomeOf(trapped), (Outcome{200, 503})) << trapped.body;
        } else {
            // A page that writes answers HTTP 503 itself, then 200 once the trap is gone.
            EXPECT_EQ(trapped.status, 503);
            EXPECT_EQ(usual.status, 200);
        }
    }
}

TEST_P(CommitFailures, MoneyAndMessagesMoveOnce) {
    login(demo::kFirstPhone, demo::kFirstPassword);
    // The seeded balance of account 10001.
    EXPECT_EQ(balance(), "15.50");
    trap_->arm(GetParam());
    // Three writers fail under the trap: a withdrawal, a sign-in and a new-message fetch.
    EXPECT_EQ(outcomeOf(post(kContent, "/api/income/apply",
                             {{"uid", "10001"}, {"pay_type", "alipay"}, {"money", "10"}, {"pay_account", "a@b.c"},
                              {"pay_name", "王"}})),
              (Outcome{200, 503}));
    EXPECT_EQ(outcomeOf(post(kAccount, "/api/sign", {{"uid", "10001"}})), (Outcome{200, 503}));
    EXPECT_EQ(outcomeOf(post(kContent, "/api/msg/newmsg", {{"uid", "10001"}})), (Outcome{200, 503}));
    trap_->disarm();
    // Unchanged: the failed withdrawal took nothing.
    EXPECT_EQ(balance(), "15.50");
    EXPECT_EQ(newMessages(), 7u) << "the failed fetch delivered nothing";
    // The successful fetch marked the messages delivered, so a second fetch finds none.
    EXPECT_EQ(newMessages(), 0u);
}

TEST_P(CommitFailures, ControlWritesFailToo) {
    MessageSpec message;
    message.userId = 10001;
    message.type = "system";
    message.content = "维护通知";
    trap_->arm(GetParam());
    // The control calls write through the same database and report the failure by returning false.
    EXPECT_FALSE(control().queueMessage(message));
    EXPECT_FALSE(control().bindAlipay(10001, "a@b.c", "王"));
    trap_->disarm();
    // Still seven pending, so neither refused control write stayed; the untrapped queue then adds
    // exactly one.
    EXPECT_EQ(control().pendingMessages(10001), 7);
    EXPECT_TRUE(control().queueMessage(message));
    EXPECT_EQ(control().pendingMessages(10001), 8);
}

// The name generator gives the instances readable suffixes, Commit and Statement.
INSTANTIATE_TEST_SUITE_P(By, CommitFailures, ::testing::Values(Trap::Commit, Trap::Statement),
                         [](const auto& info) { return info.param == Trap::Commit ? "Commit" : "Statement"; });

}  // namespace
