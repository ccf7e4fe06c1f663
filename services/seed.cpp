/*
 * Fills a new database with deterministic demo data: two accounts, their messages, four article
 * columns, ledger entries, sign-ins, invitations and other earners for the income ranking.
 * prepareState runs the schema drop (when asked), the table creation and the seeding inside one
 * WriteTransaction. Every step is joined with &&, so the first failing step skips all later ones
 * and nothing is committed. Seeding is skipped when the users table already has rows, and every
 * timestamp is an offset back from the services' clock, read once per seeding.
 */
#include "services/seed.h"

#include <array>

#include "services/invitations.h"
#include "services/income_figures.h"
#include "services/ledger.h"
#include "services/message_store.h"
#include "services/sign_ins.h"
#include "services/schema.h"
#include "services/users.h"
#include "services/write_transaction.h"

namespace services {
namespace {

// One column's name and how many articles it gets; columns take ids 1 to 4 in kColumns order.
struct DemoColumn {
    const char* name;
    int articles;
};

// 45 articles page as 30 + 15, 30 fill exactly one page, 5 are a short list.
constexpr std::array<DemoColumn, 4> kColumns = {{
    {"推荐", 45},
    {"财经", 30},
    {"健康", 5},
    {"生活", 0},
}};

// Title fragments picked by article id modulo 8, so article 9 uses the second topic and article 16
// the first.
constexpr std::array<const char*, 8> kTopics = {
    "每天十分钟，坚持下来的人都变了", "这几个理财习惯，越早知道越好", "早餐这样吃，一上午都精神",
    "周末去哪儿？城市周边小众好去处", "手机里这几个设置，建议马上关掉", "一碗热汤面，藏着一座城的味道",
    "年轻人的第一份储蓄计划",         "跑步膝盖疼？可能是姿势不对",
};

// The second account records the first as its inviter. Accounts are dated 30 and 10 days before
// `now`. The avatar URLs are built from ctx.contentBase, so it must be set before seeding. If the
// first createUser fails, the second account is not created.
bool seedUsers(ServiceContext& ctx, std::int64_t now) {
    NewUser first;
    first.id = demo::kFirstUserId;
    first.phone = demo::kFirstPhone;
    first.credential = firstDemoCredential();
    first.nickname = "小明";
    first.sex = 1;
    first.headimgurl = ctx.contentBase + "/images/avatar/10001.png";
    first.unionid = "demo-unionid-10001";
    NewUser second;
    second.id = demo::kSecondUserId;
    second.phone = demo::kSecondPhone;
    second.credential = secondDemoCredential();
    second.nickname = "小红";
    second.sex = 2;
    second.headimgurl = ctx.contentBase + "/images/avatar/10002.png";
    second.invitedBy = demo::kFirstUserId;
    return createUser(ctx.db, first, now - 30 * 86400) && createUser(ctx.db, second, now - 10 * 86400);
}

// Builds the whole list first and then queues the messages in order, stopping at the first one
// queueMessage refuses. Only the two system notices carry explicit ids. The others leave `id` at
// its default.
bool seedMessages(ServiceContext& ctx, std::int64_t now) {
    const std::string& content = ctx.contentBase;
    std::vector<MessageSpec> messages;
    auto add = [&](MessageSpec m) { messages.push_back(std::move(m)); };
    MessageSpec m;

    // Resetting to {} clears every field, so a link, image or footer of the previous message never
    // carries over.
    m = {};
    m.userId = demo::kFirstUserId;
    m.type = "message";
    m.msgtype = "txt";
    m.title = "收益到账通知";
    m.content = "您昨天的分享收益 1.20 元已到账，继续分享赚更多。";
    m.linkUrl = content + "/income/cash_detail";
    m.footer = "查看详情";
    m.addtime = now - 7200;
    add(m);

    m = {};
    m.userId = demo::kFirstUserId;
    m.type = "message";
    m.msgtype = "thumb";
    m.title = "新活动上线";
    m.content = "邀请好友注册，双方各得 2 元红包。";
    m.imgUrl = content + "/images/thumb/1.jpg";
    m.addtime = now - 5400;
    add(m);

    m = {};
    m.userId = demo::kFirstUserId;
    m.type = "message";
    m.msgtype = "image";
    m.title = "本周热门文章";
    m.content = "本周分享最多的十篇文章已经整理好了。";
    m.imgUrl = content + "/images/thumb/2.jpg";
    m.linkUrl = content + "/statement/make_money";
    m.addtime = now - 3000;
    add(m);

    m = {};
    m.id = "9001";
    m.userId = demo::kFirstUserId;
    m.type = "system";
    m.msgtype = "txt";
    m.title = "系统通知";
    m.content = "赚钱攻略已更新，快来看看怎样分享收益最高。";
    m.linkUrl = content + "/statement/make_money";
    m.addtime = now - 1800;
    add(m);

    m = {};
    m.id = "9002";
    m.userId = demo::kFirstUserId;
    m.type = "system";
    m.msgtype = "txt";
    m.title = "系统维护";
    m.content = "今晚 23:00 至 23:30 系统维护，期间提现暂停。";
    m.addtime = now - 1200;
    add(m);

    m = {};
    m.userId = demo::kFirstUserId;
    m.type = "service";
    m.msgtype = "txt";
    m.title = "客服";
    m.content = "您好，我是客服小薇，有什么可以帮您？";
    m.addtime = now - 600;
    add(m);

    m = {};
    m.userId = demo::kFirstUserId;
    m.type = "feedback";
    m.msgtype = "txt";
    m.title = "意见反馈";
    m.content = "感谢您的反馈，我们会尽快处理。";
    m.addtime = now - 300;
    add(m);

    m = {};
    m.userId = demo::kSecondUserId;
    m.type = "message";
    m.msgtype = "txt";
    m.title = "欢迎加入";
    m.content = "注册成功！分享文章即可赚取收益。";
    m.footer = "";
    m.addtime = now - 86400;
    add(m);

    m = {};
    m.userId = demo::kSecondUserId;
    m.type = "service";
    m.msgtype = "txt";
    m.title = "客服";
    m.content = "您的提现申请已受理。";
    m.addtime = now - 3600;
    add(m);

    for (const auto& message : messages) {
        if (!queueMessage(ctx.db, message, now)) return false;
    }
    return true;
}

// Article ids keep counting across columns: 推荐 gets 1 to 45, 财经 46 to 75, 健康 76 to 80, and 生活 gets
// none. A column's position also serves as its id.
bool seedArticles(ServiceContext& ctx, std::int64_t now) {
    std::int64_t articleId = 1;
    std::int64_t position = 0;
    for (const auto& column : kColumns) {
        const std::int64_t columnId = ++position;
        if (!ctx.db.run("INSERT INTO columns (id, name, position) VALUES (?, ?, ?)",
                        {columnId, std::string(column.name), position})) {
            return false;
        }
        // articleId is declared outside both loops and advances in this increment, so it keeps
        // rising from one column to the next.
        for (int i = 0; i < column.articles; ++i, ++articleId) {
            const std::string title =
                std::string(column.name) + "｜" + kTopics[static_cast<std::size_t>(articleId) % kTopics.size()] +
                "（" + std::to_string(i + 1) + "）";
            const std::string intro = "第 " + std::to_string(articleId) + " 篇文章的导语：转发给朋友，读一次也有收益。";
            const std::string body =
                "这是一篇示例文章。转发到微信、QQ 或微博，朋友每阅读一次，你就能获得收益。\n"
                "文章编号 " +
                std::to_string(articleId) + "，所在栏目「" + column.name + "」。";
            // Newest first within a column: one article every 40 minutes.
            const std::int64_t addtime = now - 600 - static_cast<std::int64_t>(i) * 2400;
            // Read and share counts are derived from the id. For article 1 that is 137 + 20 = 157
            // reads and 29 shares; for article 40 it is 5480 % 5000 + 20 = 500 reads and 1160 %
            // 300 = 260 shares. The tag is 热门 for i = 0, 3, 6 and so on. The price is fixed at 10
            // cents per share and 1 cent per read. In time, article i = 0 is dated now - 600 and i
            // = 1 is dated now - 3000.
            if (!ctx.db.run("INSERT INTO articles (id, column_id, title, intro, tag, body, image_seed, read_num, "
                            "share_num, price_share_cents, price_read_cents, addtime) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {articleId, columnId, title, intro, std::string(i % 3 == 0 ? "热门" : ""), body,
                             articleId, (articleId * 137) % 5000 + 20, (articleId * 29) % 300, std::int64_t{10},
                             std::int64_t{1}, addtime})) {
                return false;
            }
        }
    }
    return true;
}

// Each entry is dated now - ago, and the entries are not listed in time order. The first account's
// amounts add up to 1550 cents, and the second account's to 10.
bool seedLedger(ServiceContext& ctx, std::int64_t now) {
    struct Entry {
        std::int64_t user;
        std::int64_t cents;
        const char* kind;
        const char* note;
        std::int64_t ago;
    };
    constexpr Entry kEntries[] = {
        {demo::kFirstUserId, 300, ledger_kind::kSign, "连续签到 7 天奖励", 6 * 86400},
        {demo::kFirstUserId, -100, ledger_kind::kWithdrawal, "提现到微信", 5 * 86400},
        {demo::kFirstUserId, 10, ledger_kind::kShare, "分享文章", 3 * 86400},
        {demo::kFirstUserId, 35, ledger_kind::kRead, "好友阅读 35 次", 2 * 86400},
        {demo::kFirstUserId, 12, ledger_kind::kInvite, "小红的收益分成", 86400},
        {demo::kFirstUserId, 50, ledger_kind::kSign, "签到红包", 3600},
        {demo::kFirstUserId, 1200, ledger_kind::kRead, "上月好友阅读收益", 20 * 86400},
        {demo::kFirstUserId, 15, ledger_kind::kRead, "好友阅读 15 次", 86400 + 3600},
        {demo::kFirstUserId, 20, ledger_kind::kShare, "分享文章", 2 * 3600},
        {demo::kFirstUserId, 8, ledger_kind::kInvite, "小红的收益分成", 1800},
        {demo::kSecondUserId, 10, ledger_kind::kShare, "分享文章", 2 * 86400},
    };
    for (const auto& entry : kEntries) {
        if (!addLedgerEntry(ctx.db, entry.user, entry.cents, entry.kind, entry.note, now - entry.ago)) return false;
    }
    return true;
}

// Earners of other regions on the income ranking, so that the demo ranking
// has 30 rows with the two demo accounts among them.
bool seedIncomeBoard(ServiceContext& ctx) {
    // Makes 28 earners with uids 20001 to 20028. Their amounts fall by 3,450 cents per step, from
    // 98,800 down to 98,800 - 27 * 3,450 = 5,650. Phones stay 11 digits: i = 1 gives 13910007919,
    // and the largest suffix, 10213813, still has 8 digits. The last argument, (28 - i) % 9, runs
    // 1, 0, 8, 7, and so on.
    for (std::int64_t i = 0; i < 28; ++i) {
        const std::int64_t uid = 20001 + i;
        const std::string phone = "139" + std::to_string(10000000 + i * 7919);
        const std::int64_t cents = 98'800 - i * 3'450;
        if (!addBoardEarner(ctx.db, uid, phone, cents, (28 - i) % 9)) return false;
    }
    return true;
}

// Only the users table decides whether seeding runs. A database with at least one user is left
// untouched even if its other tables are empty. A failed count reads as 0, so seeding goes ahead.
bool seedDemo(ServiceContext& ctx) {
    const std::int64_t now = ctx.clock.nowSeconds();
    // A database kept from an earlier run keeps its data.
    if (ctx.db.queryInteger("SELECT COUNT(*) FROM users").value_or(0) > 0) return true;
    return seedUsers(ctx, now) && seedMessages(ctx, now) && seedArticles(ctx, now) && seedLedger(ctx, now) &&
           seedSignIns(ctx, now) && seedInvitations(ctx, now) && seedIncomeBoard(ctx);
}

}  // namespace

// The credential is a function-local static, built once on the first call in a thread-safe way as
// the language guarantees. The returned reference stays valid for the whole program.
const PasswordCredential& firstDemoCredential() {
    static const PasswordCredential credential{
        "579aaa1885e629533c4e9f46555955f6", "741c506d6c649468ecd85a10935abb17547655757b6814bbbe568858f4f238f3"};
    return credential;
}

const PasswordCredential& secondDemoCredential() {
    static const PasswordCredential credential{
        "f7aced0ba9ff0d9d154ce0dfe47a817e", "717bfafbd0d087430cbb4fb8f313e8ddb232917e3b6f435e053aa4f634e6b99c"};
    return credential;
}

// dropFirst = false skips the drop and seed = false skips seeding. The && chain stops at the first
// failure, so commit is never reached. The result is also false when the commit itself fails.
bool prepareState(ServiceContext& ctx, bool dropFirst, bool seed) {
    WriteTransaction writes(ctx.db, "the state's preparation");
    const bool ok = (!dropFirst || dropSchema(ctx.db)) && createSchema(ctx.db) && (!seed || seedDemo(ctx));
    // What is not committed is rolled back as `writes` ends.
    return ok && writes.commit();
}

}  // namespace services
