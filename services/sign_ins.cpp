/*
 * Keeps daily sign-ins as one row per account and operator day number, which counts days since
 * 1970-01-01 on the operator's calendar. Streaks come from walking an account's rows newest first,
 * and month lists from a day-number range between two first-of-month dates. signIn combines these
 * with the ledger. The date conversions involve no time zone.
 */
#include "services/sign_ins.h"

#include <cstdio>

#include "services/ledger.h"
#include "services/seed.h"

namespace services {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (the usual
// era-based conversion; no time zone involved).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counts the year from March, so a leap day falls at its end; for 1970-01-01, y becomes 1969,
    // era 4, yoe 369, doy 306, doe 135080, and 4*146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Only the exact streak lengths 7, 15 and 30 pay a bonus; day 8 or day 31 of a streak earns the
// daily packet alone.
std::int64_t bonusFor(std::int64_t streak) {
    switch (streak) {
    case 7: return sign_reward::kSevenDaysCents;
    case 15: return sign_reward::kFifteenDaysCents;
    case 30: return sign_reward::kThirtyDaysCents;
    default: return 0;
    }
}

bool signedOn(Database& db, std::int64_t userId, std::int64_t day) {
    return db.queryInteger("SELECT COUNT(*) FROM sign_ins WHERE user_id = ? AND day = ?", {userId, day}).value_or(0) > 0;
}

// Consecutive signed days ending with `lastDay`.
std::int64_t streakEndingOn(Database& db, std::int64_t userId, std::int64_t lastDay) {
    auto statement = db.prepare("SELECT day FROM sign_ins WHERE user_id = ? AND day <= ? ORDER BY day DESC");
    statement.bind({userId, lastDay});
    std::int64_t streak = 0;
    while (statement.step()) {
        // Rows come newest first; the first day that is not lastDay minus the count so far ends
        // the streak, e.g. lastDay 10 with days 10, 9, 8, 6 gives 3.
        if (statement.integer(0) != lastDay - streak) break;
        ++streak;
    }
    return streak;
}

std::vector<int> signedDaysOfMonth(Database& db, std::int64_t userId, int year, int month) {
    const std::int64_t first = operatorDayOf({year, month, 1});
    const std::int64_t next = month == 12 ? operatorDayOf({year + 1, 1, 1}) : operatorDayOf({year, month + 1, 1});
    auto statement = db.prepare("SELECT day FROM sign_ins WHERE user_id = ? AND day >= ? AND day < ? ORDER BY day");
    statement.bind({userId, first, next});
    // Each row becomes a 1-based day of the month: the row first + 20 is day 21.
    std::vector<int> days;
    while (statement.step()) days.push_back(static_cast<int>(statement.integer(0) - first + 1));
    return days;
}

}  // namespace

// The reverse of daysFromCivil; for 0, z is 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, so
// day 1, month 1 and year 1969 + 1 = 1970.
CivilDate civilDate(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

std::int64_t operatorDayOf(const CivilDate& date) {
    return daysFromCivil(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
}

std::string dateText(const CivilDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

SignState signState(Database& db, std::int64_t userId, std::int64_t now) {
    const std::int64_t today = operatorDay(now);
    const CivilDate date = civilDate(today);
    SignState state;
    state.signedToday = signedOn(db, userId, today);
    // An unsigned today does not break the streak yet, so it is counted up to yesterday.
    state.streak = streakEndingOn(db, userId, state.signedToday ? today : today - 1);
    state.dateline = dateText(date);
    state.thisMonth = signedDaysOfMonth(db, userId, date.year, date.month);
    // For January the previous month is December of the year before.
    state.previousMonth = date.month == 1 ? signedDaysOfMonth(db, userId, date.year - 1, 12)
                                          : signedDaysOfMonth(db, userId, date.year, date.month - 1);
    return state;
}

std::variant<SignResult, SignRefusal> signIn(Database& db, std::int64_t userId, std::int64_t now) {
    const std::int64_t today = operatorDay(now);
    if (signedOn(db, userId, today)) return SignRefusal::AlreadySignedToday;
    SignResult result;
    // Yesterday's streak plus today; a gap yesterday gives a streak of 1.
    result.streak = streakEndingOn(db, userId, today - 1) + 1;
    const std::int64_t bonus = bonusFor(result.streak);
    result.rewardCents = sign_reward::kDailyCents + bonus;
    // The stored reward includes the bonus, while the ledger gets the daily packet and the bonus
    // as separate entries; && stops at the first failed write.
    bool ok = db.run("INSERT INTO sign_ins (user_id, day, signed_at, reward_cents) VALUES (?, ?, ?, ?)",
                     {userId, today, now, result.rewardCents}) &&
              addLedgerEntry(db, userId, sign_reward::kDailyCents, ledger_kind::kSign, "签到红包", now);
    if (ok && bonus > 0) {
        ok = addLedgerEntry(db, userId, bonus, ledger_kind::kSign,
                            "连续签到 " + std::to_string(result.streak) + " 天奖励", now);
    }
    if (!ok) return SignRefusal::StoreFailed;
    return result;
}

bool addSignIn(Database& db, std::int64_t userId, std::int64_t operatorDayNumber, std::int64_t signedAt) {
    // OR IGNORE skips a row that conflicts with a table constraint instead of reporting an error.
    return db.run("INSERT OR IGNORE INTO sign_ins (user_id, day, signed_at, reward_cents) VALUES (?, ?, ?, 0)",
                  {userId, operatorDayNumber, signedAt});
}

bool seedSignIns(ServiceContext& ctx, std::int64_t now) {
    const std::int64_t today = operatorDay(now);
    const CivilDate date = civilDate(today);
    const CivilDate previous = date.month == 1 ? CivilDate{date.year - 1, 12, 1} : CivilDate{date.year, date.month - 1, 1};
    const std::int64_t firstOfPrevious = operatorDayOf(previous);
    // Days 3, 8, 9 and 21 of the previous month never touch the streak below.
    for (int day : {3, 8, 9, 21}) {
        const std::int64_t signedDay = firstOfPrevious + day - 1;
        // signedAt is the day number times 86400 seconds.
        if (!addSignIn(ctx.db, demo::kFirstUserId, signedDay, signedDay * 86400)) return false;
    }
    // Days today-5 through today-1 give a five-day streak that ends yesterday, each stamped back
    // from now by whole days.
    for (std::int64_t back = 5; back >= 1; --back) {
        if (!addSignIn(ctx.db, demo::kFirstUserId, today - back, now - back * 86400)) return false;
    }
    return true;
}

}  // namespace services
