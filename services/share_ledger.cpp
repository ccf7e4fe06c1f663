/*
 * Writes shares and reads of shared pages, together with the article counters and the ledger
 * payouts they cause.
 */
#include "services/share_ledger.h"

#include "services/ledger.h"

namespace services {

std::int64_t recordShare(ServiceContext& ctx, std::int64_t userId, const ArticleRecord& article) {
    const std::int64_t now = ctx.clock.nowSeconds();
    const std::int64_t day = operatorDay(now);
    std::int64_t reward = 0;
    // A forced reward replaces the once-a-day rule and applies even to repeat shares.
    if (ctx.forcedShareRewardCents) {
        reward = *ctx.forcedShareRewardCents;
    } else {
        const auto earlier = ctx.db.queryInteger(
            "SELECT COUNT(*) FROM shares WHERE user_id = ? AND article_id = ? AND day = ?", {userId, article.id, day});
        // Example: a second share of the same article on the same operator day finds a count of 1
        // and earns 0.
        reward = earlier.value_or(0) == 0 ? article.priceShareCents : 0;
    }
    // The && leaves the share counter untouched when the share row cannot be written.
    bool ok = ctx.db.run("INSERT INTO shares (user_id, article_id, day, shared_at, reward_cents) VALUES (?, ?, ?, ?, ?)",
                         {userId, article.id, day, now, reward}) &&
              ctx.db.run("UPDATE articles SET share_num = share_num + 1 WHERE id = ?", {article.id});
    if (ok && reward > 0) {
        ok = addLedgerEntry(ctx.db, userId, reward, "share", "分享《" + article.title + "》", now);
    }
    // Any failed write answers 0, whatever reward was worked out.
    return ok ? reward : 0;
}

void recordRead(ServiceContext& ctx, const ArticleRecord& article, std::optional<std::int64_t> sharerId) {
    const std::int64_t now = ctx.clock.nowSeconds();
    ctx.db.run("UPDATE articles SET read_num = read_num + 1 WHERE id = ?", {article.id});
    // The sharer is paid only when a sharer is given, the account exists and the article has a
    // positive read price; the read counter rises in every case.
    if (sharerId && article.priceReadCents > 0 &&
        ctx.db.queryInteger("SELECT id FROM users WHERE id = ?", {*sharerId})) {
        addLedgerEntry(ctx.db, *sharerId, article.priceReadCents, "read", "好友阅读《" + article.title + "》", now);
    }
}

}  // namespace services
