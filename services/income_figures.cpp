/*
 * Reads and writes the income tables. Daily credit totals and the income ranking come from the
 * ledger, and the ranking also merges the rows of the income_board table. Alipay accounts are
 * stored one row per insert key. Every function runs one prepared statement on the given database
 * and returns what it reads. A step that yields no row leaves the defaults in place.
 */
#include "services/income_figures.h"

#include "services/ledger.h"
#include "services/service_clock.h"

namespace services {
namespace {

constexpr std::int64_t kOperatorOffset = 8 * 3600;

}  // namespace

DayEarnings earningsOfDay(Database& db, std::int64_t userId, std::int64_t moment) {
    // The day's bounds in Unix seconds are operatorDay's count times 86400, less the eight-hour
    // offset. For example, day 20000 gives a start of 1,727,971,200 and an end of 1,728,057,600.
    const std::int64_t start = operatorDay(moment) * 86400 - kOperatorOffset;
    const std::int64_t end = start + 86400;
    // Only positive, non-withdrawal entries count. Invite credits go to the dividend column and
    // every other kind goes to harvest.
    auto statement = db.prepare(
        "SELECT COALESCE(SUM(CASE WHEN kind <> 'invite' THEN amount_cents ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN kind = 'invite' THEN amount_cents ELSE 0 END), 0) "
        "FROM ledger WHERE user_id = ? AND amount_cents > 0 AND kind <> 'withdrawal' "
        "AND created_at >= ? AND created_at < ?");
    statement.bind({userId, start, end});
    DayEarnings out;
    if (statement.step()) {
        out.harvestCents = statement.integer(0);
        out.dividendCents = statement.integer(1);
    }
    return out;
}

std::vector<RankEntry> incomeRanking(Database& db, std::int64_t limit) {
    // For each account, money sums its positive non-withdrawal entries. Board rows are appended
    // unchanged through UNION ALL, and equal money is ordered by ascending uid.
    auto statement = db.prepare(
        "SELECT uid, phone, money, invited FROM ("
        " SELECT u.id AS uid, u.phone AS phone,"
        "  (SELECT COALESCE(SUM(l.amount_cents), 0) FROM ledger l"
        "   WHERE l.user_id = u.id AND l.amount_cents > 0 AND l.kind <> 'withdrawal') AS money,"
        "  (SELECT COUNT(*) FROM users f WHERE f.invited_by = u.id) AS invited"
        " FROM users u"
        " UNION ALL"
        " SELECT uid, phone, money_cents, inviter_num FROM income_board"
        ") ORDER BY money DESC, uid ASC LIMIT ?");
    statement.bind({limit});
    std::vector<RankEntry> out;
    while (statement.step()) {
        out.push_back({statement.integer(0), maskedPhone(statement.text(1)), statement.integer(2),
                       statement.integer(3)});
    }
    return out;
}

std::string maskedPhone(const std::string& phone) {
    // Length is in bytes. Only 11-byte texts are masked, keeping the first three and last four
    // characters, so shorter, longer or empty phones come back as they are.
    if (phone.size() != 11) return phone;
    return phone.substr(0, 3) + "****" + phone.substr(7);
}

std::optional<AlipayAccount> alipayAccountOf(Database& db, std::int64_t userId) {
    auto statement = db.prepare("SELECT account, name FROM alipay_accounts WHERE user_id = ?");
    statement.bind({userId});
    if (!statement.step()) return std::nullopt;
    return AlipayAccount{statement.text(0), statement.text(1)};
}

bool setAlipayAccount(Database& db, std::int64_t userId, const AlipayAccount& account) {
    // On a key conflict the old row is replaced rather than the insert failing.
    return db.run("INSERT OR REPLACE INTO alipay_accounts (user_id, account, name) VALUES (?, ?, ?)",
                  {userId, account.account, account.name});
}

bool addBoardEarner(Database& db, std::int64_t uid, const std::string& phone, std::int64_t moneyCents,
                    std::int64_t inviterCount) {
    return db.run("INSERT INTO income_board (uid, phone, money_cents, inviter_num) VALUES (?, ?, ?, ?)",
                  {uid, phone, moneyCents, inviterCount});
}

}  // namespace services
