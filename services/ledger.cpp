/*
 * Stores an account's income ledger as rows in the ledger table and reads them back. Credits are
 * positive amounts and withdrawals negative ones. Entries are listed either as withdrawals alone
 * or as all other kinds, and the balance is the plain sum of all rows.
 */
#include "services/ledger.h"

namespace services {

bool addLedgerEntry(Database& db, std::int64_t userId, std::int64_t amountCents, const std::string& kind,
                    const std::string& note, std::int64_t now) {
    // Answers whatever the database reports for the insert; nothing here checks the sign of the
    // amount against the kind.
    return db.run("INSERT INTO ledger (user_id, amount_cents, kind, note, created_at) VALUES (?, ?, ?, ?, ?)",
                  {userId, amountCents, kind, note, now});
}

std::vector<LedgerEntry> ledgerEntries(Database& db, std::int64_t userId, bool withdrawalsOnly) {
    // The two lists split on kind alone: any kind other than 'withdrawal' counts as a credit.
    // Entries with the same created_at come out with the higher id first.
    auto statement = db.prepare(
        withdrawalsOnly
            ? "SELECT id, amount_cents, kind, note, created_at FROM ledger WHERE user_id = ? AND kind = 'withdrawal' "
              "ORDER BY created_at DESC, id DESC"
            : "SELECT id, amount_cents, kind, note, created_at FROM ledger WHERE user_id = ? AND kind <> 'withdrawal' "
              "ORDER BY created_at DESC, id DESC");
    statement.bind({userId});
    std::vector<LedgerEntry> out;
    while (statement.step()) {
        out.push_back({statement.integer(0), statement.integer(1), statement.text(2), statement.text(3),
                       statement.integer(4)});
    }
    return out;
}

std::int64_t balanceCents(Database& db, std::int64_t userId) {
    // COALESCE turns an empty sum into 0 for an account with no rows. Withdrawals are negative, so
    // credits of 500 and a withdrawal of -300 give 200.
    return db.queryInteger("SELECT COALESCE(SUM(amount_cents), 0) FROM ledger WHERE user_id = ?", {userId}).value_or(0);
}

}  // namespace services
