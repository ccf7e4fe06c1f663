/*
 * Turns a registration time in seconds into the list's day-relative text. It compares the date's
 * calendar day with today, yesterday and the day before, each found through dayBefore.
 */
#include "personal/invited_friends/registration_time_text.h"

#include <cmath>

#include "platform/base/calendar.h"
#include "platform/base/text.h"

namespace pelvar {
namespace {

bool sameDay(const platform::DateComponents& a, const platform::DateComponents& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The calendar day `daysBack` days before `today` (noon, so no clock change moves it).
platform::DateComponents dayBefore(const platform::DateComponents& today, int daysBack) {
    // Only the day number is lowered, so dateFromComponents has to resolve a day of 0 or less into
    // an earlier month. Noon keeps the round trip on the same day when a clock change shifts the
    // hour.
    platform::DateComponents noon{today.year, today.month, today.day - daysBack, 12, 0, 0, 0};
    return platform::Calendar::components(platform::Calendar::dateFromComponents(noon));
}

}  // namespace

std::string registrationTimeText(const std::string& addtime, platform::Date now) {
    // Only the leading whole number of `addtime` is read, so any fraction is dropped.
    const platform::Date date{static_cast<double>(platform::leadingInteger(addtime))};
    const platform::DateComponents day = platform::Calendar::components(date);
    const platform::DateComponents today = platform::Calendar::components(now);
    if (sameDay(day, today)) return platform::Calendar::format(date, "'今天' HH:mm");
    if (sameDay(day, dayBefore(today, 1))) return platform::Calendar::format(date, "'昨天' HH:mm");
    if (sameDay(day, dayBefore(today, 2))) return platform::Calendar::format(date, "'前天' HH:mm");
    return platform::Calendar::format(date, "yyyy-MM-dd");
}

}  // namespace pelvar
