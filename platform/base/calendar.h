#pragma once
// Dates in the device's time zone: broken-down components, dates from
// components, month lengths, and "yyyy-MM-dd HH:mm:ss"-style formatting and
// parsing. The device's zone is set by IANA name (as "Asia/Shanghai") and
// read from the time-zone database; until it is set, the environment's local
// zone holds. Nothing here changes the process's environment, so any thread
// may use it.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/value.h"

namespace platform {

struct DateComponents {
    int year = 1970;
    int month = 1;   // 1-12
    int day = 1;     // 1-31
    int hour = 0;    // 0-23
    int minute = 0;  // 0-59
    int second = 0;  // 0-60
    // Day of the week as the platform counts it: 1 = Sunday ... 7 = Saturday.
    // Read by components(); ignored by dateFromComponents().
    int weekday = 0;
    friend bool operator==(const DateComponents&, const DateComponents&) = default;
};

class Calendar {
public:
    // Sets the device's time zone; false (and nothing changed) when the name is
    // not a zone of the time-zone database.
    static bool setTimeZone(const std::string& ianaName);
    // The zone set last, or "" while the environment's local zone holds.
    static std::string timeZone();

    // The components of a date in the device's zone (seconds truncated).
    static DateComponents components(Date date);
    // The date of local components; values out of range carry over
    // (month 13 is January of the next year, day 0 the last day of the
    // month before). A local time that does not exist (a clock change) is
    // read as the platform does, moving forward.
    static Date dateFromComponents(const DateComponents& components);
    // Days in a month of the Gregorian calendar (month 1-12), 0 for another month.
    static int daysInMonth(int year, int month);
    // Seconds east of UTC at that date in the device's zone.
    static long secondsFromUtc(Date date);

    // Formats with a pattern of yyyy yy MM M dd d HH H mm m ss s; letters in
    // single quotes and every other character are copied ('' is one quote).
    static std::string format(Date date, std::string_view pattern);
    // Reads text written by such a pattern back into a date; nullopt when the
    // text does not match the pattern wholly or names no valid time.
    static std::optional<Date> parse(std::string_view text, std::string_view pattern);
};

}  // namespace platform
